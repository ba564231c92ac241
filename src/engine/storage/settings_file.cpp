#include "engine/storage/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/storage/atomic_file.h"
#include "platform/log.h"

namespace airtime {
namespace {

// Empty on success, else the OS error.
std::string readAll(int fd, std::string& bytes) {
  char buffer[16384];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::strerror(errno);
    if (count == 0) return {};
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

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
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int reason = errno;
    if (reason != ENOENT) setAside(std::string("unreadable: ") + std::strerror(reason));
    return;
  }
  std::string text;
  std::string readError = readAll(fd, text);
  close(fd);
  if (!readError.empty()) return setAside("unreadable: " + readError);
  try {
    values_ = settingsFromJson(text);
  } catch (const std::exception& damage) {
    setAside("damaged: " + std::string(damage.what()));
  }
}

void SettingsFile::setAside(const std::string& problem) {
  std::string badPath = path_.string() + ".bad";
  int reason = std::rename(path_.c_str(), badPath.c_str()) == 0 ? 0 : errno;
  std::string outcome = reason == 0 ? "moved it to '" + badPath + "'"
                                    : "could not move it to '" + badPath + "' (" + std::strerror(reason) + ")";
  log::warning("settings file '" + path_.string() + "' is " + problem + "; " + outcome + ", starting with no settings");
}

void SettingsFile::remove(std::string_view key) {
  if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

bool SettingsFile::save() { return replaceFileAtomically(path_, settingsToJson(values_)); }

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
