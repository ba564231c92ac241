// Replacing a file so that a crash, a kill or a full disk leaves either the old or the new contents, never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace airtime {

// A file written in pieces and put in place whole: the bytes go to a temp file beside path (path's name +
// ".tmp." + 6 random characters, in a folder created if needed); commit() syncs it and renames it over path.
// Until then, and if anything fails, path is left as it was; a writer dropped without commit() removes its
// temp file. A path that names something other than a file (a device such as /dev/full, a FIFO, a folder) is
// refused rather than replaced.
class AtomicFile {
 public:
  // Who may read the file: only its owner (settings), or whoever may read the user's new files (reports and
  // pictures, by the umask, as the shell would make them).
  enum class Readers { Owner, AsNewFiles };

  explicit AtomicFile(std::filesystem::path path, Readers readers = Readers::Owner);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once anything has failed; later calls then do nothing.
  bool write(std::string_view bytes);
  // False if the file is not in place. A failure to sync the folder after the rename also gives false: the
  // new contents are then in place but may not survive a power cut.
  bool commit();
  // What failed, in one line naming the file, the step and the OS error; empty while nothing has.
  const std::string& problem() const { return problem_; }

 private:
  bool fail(const std::string& step, const std::string& reason);

  std::filesystem::path path_;
  std::string temp_;
  int fd_ = -1;
  std::string problem_;
};

// The whole of bytes as path's new contents, through an AtomicFile. On failure the problem is logged as one
// error and false is returned.
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Deletes temp files that a killed replaceFileAtomically left beside path. Only for files one process writes.
void removeUnfinishedReplacements(const std::filesystem::path& path);

}  // namespace airtime
