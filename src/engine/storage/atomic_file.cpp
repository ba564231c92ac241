#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace airtime {
namespace {

constexpr std::string_view kTempInfix = ".tmp.";
constexpr std::size_t kTempRandomLength = 6;  // the XXXXXX of mkostemp

std::string osError() { return std::strerror(errno); }

std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Empty on success, else the OS error. write() may take only part of the bytes (a filling disk does that), so
// it loops until everything is written or it fails.
std::string writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return osError();
    if (written == 0) return "no bytes written";
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Empty on success, else the OS error. Makes the rename itself durable, not just the file's contents.
std::string syncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return osError();
  std::string problem = fsync(fd) == 0 ? std::string() : osError();
  close(fd);
  return problem;
}

bool reportFailure(const std::filesystem::path& path, const std::string& step, const std::string& reason) {
  log::error("cannot save '" + path.string() + "': " + step + ": " + reason);
  return false;
}

}  // namespace

bool replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path folder = folderOf(path);
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) return reportFailure(path, "create folder '" + folder.string() + "'", folderError.message());

  std::string temp = path.string() + std::string(kTempInfix) + std::string(kTempRandomLength, 'X');
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return reportFailure(path, "create temp file in '" + folder.string() + "'", osError());

  std::string step = "write '" + temp + "'";
  std::string problem = writeAll(fd, bytes);
  if (problem.empty() && fsync(fd) != 0) {
    step = "fsync '" + temp + "'";
    problem = osError();
  }
  if (close(fd) != 0 && problem.empty()) {
    step = "close '" + temp + "'";
    problem = osError();
  }
  if (problem.empty() && std::rename(temp.c_str(), path.c_str()) != 0) {
    step = "rename '" + temp + "' over it";
    problem = osError();
  }
  if (!problem.empty()) {
    unlink(temp.c_str());
    return reportFailure(path, step, problem);
  }

  problem = syncFolder(folder);
  if (!problem.empty()) return reportFailure(path, "fsync folder '" + folder.string() + "'", problem);
  return true;
}

void removeUnfinishedReplacements(const std::filesystem::path& path) {
  std::string prefix = path.filename().string() + std::string(kTempInfix);
  std::error_code error;  // a missing or unreadable folder just means there is nothing to clean
  for (std::filesystem::directory_iterator it(folderOf(path), error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTempRandomLength || !name.starts_with(prefix)) continue;
    std::error_code ignored;
    if (std::filesystem::remove(it->path(), ignored)) {
      log::info("removed unfinished save '" + it->path().string() + "'");
    }
  }
}

}  // namespace airtime
