#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/log/printable.h"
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

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path, Readers readers) : path_(std::move(path)) {
  // rename() would put a file in place of a device or FIFO (as root, even of /dev/full). A folder or a link is
  // safe: rename refuses the one and replaces only the other itself.
  struct stat existing {};
  if (lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode) &&
      !S_ISDIR(existing.st_mode)) {
    problem_ = "cannot save '" + printable(path_.string()) + "': it is a device, a FIFO or a socket, not a file";
    return;
  }
  std::filesystem::path folder = folderOf(path_);
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) {
    fail("create folder '" + folder.string() + "'", folderError.message());
    return;
  }
  temp_ = path_.string() + std::string(kTempInfix) + std::string(kTempRandomLength, 'X');
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);  // made for its owner only
  if (fd_ < 0) {
    temp_.clear();
    fail("create temp file in '" + folder.string() + "'", osError());
    return;
  }
  if (readers == Readers::AsNewFiles) {
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd_, 0666 & ~mask) != 0) fail("set the permissions of '" + temp_ + "'", osError());
  }
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool AtomicFile::fail(const std::string& step, const std::string& reason) {
  if (problem_.empty()) problem_ = printable("cannot save '" + path_.string() + "': " + step + ": " + reason);
  return false;
}

bool AtomicFile::write(std::string_view bytes) {
  if (!problem_.empty()) return false;
  std::string problem = writeAll(fd_, bytes);
  return problem.empty() || fail("write '" + temp_ + "'", problem);
}

bool AtomicFile::commit() {
  if (!problem_.empty()) return false;
  if (fsync(fd_) != 0) return fail("fsync '" + temp_ + "'", osError());
  int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return fail("close '" + temp_ + "'", osError());
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) return fail("rename '" + temp_ + "' over it", osError());
  temp_.clear();  // in place: nothing left to remove
  std::string problem = syncFolder(folderOf(path_));
  return problem.empty() || fail("fsync folder '" + folderOf(path_).string() + "'", problem);
}

bool replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  AtomicFile file(path);
  if (file.write(bytes) && file.commit()) return true;
  log::error(file.problem());
  return false;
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
