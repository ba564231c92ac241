// Settings kept in one JSON file on this device (format in settings_json.h). For the main thread only.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/storage/settings_json.h"
#include "platform/storage.h"

namespace airtime {

class SettingsFile : public Settings {
 public:
  // Loads the file now. A missing file gives an empty store. A damaged or unreadable one is reported in one
  // warning, renamed to <path>.bad (replacing an older one) and the store starts empty. Temp files left by a
  // save that was killed are deleted.
  explicit SettingsFile(std::filesystem::path path);
  SettingsFile(const SettingsFile&) = delete;  // two stores on one file would overwrite each other's saves
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Writes nothing: the engine calls save() at clean exit, where a failure can still be reported. Changes made
  // since the last save are lost if the game is killed.
  ~SettingsFile() override = default;

  void remove(std::string_view key) override;
  // Atomic: a failed or interrupted save leaves the previous file whole. Values stay in memory either way.
  bool save() override;

 private:
  const SettingValue* find(std::string_view key) const override;
  // Refuses, with a warning, what the file cannot hold: non-finite floats and texts that are not UTF-8.
  void set(std::string_view key, SettingValue value) override;

  void load();
  void setAside(const std::string& problem);

  std::filesystem::path path_;
  SettingsMap values_;
};

// <folder>/settings.json, the folder being $AIRTIME_DATA_DIR, else $XDG_DATA_HOME/airtime, else
// $HOME/.local/share/airtime, else the working folder. Empty variables count as unset.
std::filesystem::path defaultSettingsPath();

}  // namespace airtime
