// Settings kept in one JSON file on this device (format in settings_json.h). For the main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/storage/file_read.h"
#include "engine/storage/settings_json.h"
#include "platform/storage.h"

namespace airtime {

// More than any game stores; a larger file is not read, and so not written either.
inline constexpr std::size_t kMaxSettingsFileBytes = 16 * kMiB;

class SettingsFile : public Settings {
 public:
  // Loads the file now. A missing file gives an empty store. A damaged or unreadable one (not a regular file,
  // too large, not a settings file) is reported in one warning, renamed to <path>.bad (replacing an older
  // one) and the store starts empty; if it cannot be renamed it is kept as it is and nothing is ever saved
  // over it. Temp files left by a save that was killed are deleted.
  explicit SettingsFile(std::filesystem::path path);
  SettingsFile(const SettingsFile&) = delete;  // two stores on one file would overwrite each other's saves
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Writes nothing: the engine saves after each frame that changed something and at clean exit, where a
  // failure can still be reported.
  ~SettingsFile() override = default;

  void remove(std::string_view key) override;
  // Atomic: a failed or interrupted save leaves the previous file whole. Values stay in memory either way.
  // A failure is logged as one error. False without a word while a damaged file is kept.
  bool save() override;
  // Saves if something changed since the last save; after a failed save, only once something changes again.
  void saveChanges();

 private:
  const SettingValue* find(std::string_view key) const override;
  // Refuses, with a warning, what the file cannot hold: non-finite floats and texts that are not UTF-8.
  void set(std::string_view key, SettingValue value) override;

  void load();
  void setAside(const std::string& problem);

  std::filesystem::path path_;
  SettingsMap values_;
  std::uint64_t changes_ = 0;    // counts every change
  std::uint64_t lastTried_ = 0;  // the value of changes_ at the last save, whether it worked or not
  bool keepDamagedFile_ = false;
};

// <folder>/settings.json, the folder being $AIRTIME_DATA_DIR, else $XDG_DATA_HOME/airtime, else
// $HOME/.local/share/airtime, else the working folder. Empty variables count as unset.
std::filesystem::path defaultSettingsPath();

}  // namespace airtime
