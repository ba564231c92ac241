#include "engine/storage/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace airtime {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

std::string sizeText(std::size_t bytes) {
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string tooLarge(std::size_t maxBytes) { return "larger than the " + sizeText(maxBytes) + " such a file may hold"; }

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& problem) {
  struct stat info {};
  // stat first: opening some devices does something by itself, and a FIFO without a writer blocks in open().
  if (stat(file.c_str(), &info) != 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "not a regular file (" + kindOf(info.st_mode) + ")";
    return std::nullopt;
  }
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  // Checked again on what was opened, in case the path was swapped in between.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "not a regular file (" + kindOf(info.st_mode) + ")";
    close(fd);
    return std::nullopt;
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    problem = tooLarge(maxBytes);
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      problem = std::strerror(errno);
      close(fd);
      return std::nullopt;
    }
    if (count == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
      problem = tooLarge(maxBytes);
      close(fd);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return bytes;
}

}  // namespace airtime
