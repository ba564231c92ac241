/*
 * Keeps the settings in a map in memory and writes the whole map to one JSON file. Construction
 * deletes leftover temp files, then loads; after that set and remove touch only the map and raise
 * changes_, and the disk waits for save, called directly or by saveChanges when the two counters
 * differ. A file that cannot be loaded goes to setAside, which may stop saving for the life of the
 * object.
 */
#include "engine/storage/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/log/printable.h"
#include "engine/storage/atomic_file.h"
#include "platform/log.h"

namespace airtime {
namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {
  removeUnfinishedReplacements(path_);
  load();
}

void SettingsFile::load() {
  std::error_code ignored;
  // symlink_status looks at the link itself, so a link whose target is gone is reported and moved
  // aside instead of passing for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ignored))) return;
  std::string problem;
  std::optional<std::string> text = readRegularFile(path_, kMaxSettingsFileBytes, problem);
  if (!text) return setAside("unreadable: " + problem);
  try {
    // A throw comes before the assignment, so one bad entry leaves values_ empty, not half filled.
    values_ = settingsFromJson(*text);
  } catch (const std::exception& damage) {
    setAside("damaged: " + std::string(damage.what()));
  }
}

void SettingsFile::setAside(const std::string& problem) {
  std::string badPath = path_.string() + ".bad";
  // errno is taken at once, since the string building below may change it.
  int reason = std::rename(path_.c_str(), badPath.c_str()) == 0 ? 0 : errno;
  std::string outcome = "moved it to '" + badPath + "'";
  // ENOENT means there is nothing left at path_ to protect, so saving stays on.
  if (reason != 0) {
    // Saving the defaults over it would lose whatever it still holds; a person may mend or move it.
    keepDamagedFile_ = reason != ENOENT;
    outcome = "could not move it to '" + badPath + "' (" + std::strerror(reason) + ")" +
              (keepDamagedFile_ ? " and keep it as it is, saving nothing over it" : "");
  }
  log::warning("settings file '" + printable(path_.string()) + "' is " + problem + "; " + printable(outcome) +
               ", starting with no settings");
}

void SettingsFile::remove(std::string_view key) {
  if (auto found = values_.find(key); found != values_.end()) {
    values_.erase(found);
    ++changes_;
  }
}

bool SettingsFile::save() {
  // Set before any way out, so that saveChanges does not repeat a failing save every frame.
  lastTried_ = changes_;
  if (keepDamagedFile_) return false;  // as the warning at load said
  std::string text = settingsToJson(values_);
  // The same limit as in load(): a larger file would be refused at the next start.
  if (text.size() > kMaxSettingsFileBytes) {
    log::error("cannot save '" + printable(path_.string()) + "': the settings take " + std::to_string(text.size()) +
               " bytes, more than a settings file may hold");
    return false;
  }
  return replaceFileAtomically(path_, text);
}

void SettingsFile::saveChanges() {
  if (changes_ != lastTried_) save();
}

const SettingValue* SettingsFile::find(std::string_view key) const {
  auto found = values_.find(key);
  return found != values_.end() ? &found->second : nullptr;
}

void SettingsFile::set(std::string_view key, SettingValue value) {
  if (std::string reason = unwritableReason(key, value); !reason.empty()) {
    log::warning("setting not stored: " + reason);
    return;
  }
  values_.insert_or_assign(std::string(key), std::move(value));
  // Counts even when the new value equals the stored one.
  ++changes_;
}

std::filesystem::path defaultSettingsPath() {
  std::filesystem::path folder = ".";
  if (auto own = environment("AIRTIME_DATA_DIR"); !own.empty()) {
    folder = own;
  } else if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty()) {
    folder = std::filesystem::path(xdg) / "airtime";
  } else if (auto home = environment("HOME"); !home.empty()) {
    folder = std::filesystem::path(home) / ".local" / "share" / "airtime";
  }
  return folder / "settings.json";
}

}  // namespace airtime
