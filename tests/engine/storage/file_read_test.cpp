// Reading outside files: only regular files, never more than the cap, and never a wait on a FIFO.
#include "engine/storage/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "support/files.h"

namespace airtime {
namespace {

TEST(ReadRegularFile, ReadsFilesUpToTheCapAndRefusesEverythingElse) {
  TempDir dir;
  struct {
    const char* what;
    // Called only when its case runs. The order of the rows matters: the link to a file points at
    // "a", which the first row creates.
    std::function<std::filesystem::path()> make;
    // Holding no value means refused, which keeps a refusal apart from a successful read of no
    // bytes.
    std::optional<std::string> bytes;  // read, or refused
    const char* problem;
  } cases[] = {
      {"a file", [&] { writeBytes(dir.path() / "a", "12345678"); return dir.path() / "a"; }, "12345678", ""},
      {"an empty file", [&] { writeBytes(dir.path() / "e", ""); return dir.path() / "e"; }, "", ""},
      {"a link to a file", [&] { std::filesystem::create_symlink(dir.path() / "a", dir.path() / "l"); return dir.path() / "l"; },
       "12345678", ""},
      {"one byte over", [&] { writeBytes(dir.path() / "b", "123456789"); return dir.path() / "b"; }, std::nullopt,
       "larger than the 8 bytes such a file may hold"},
      {"no file", [&] { return dir.path() / "none"; }, std::nullopt, "No such file or directory"},
      {"a folder", [&] { return dir.path(); }, std::nullopt, "not a regular file (a folder)"},
      {"a FIFO without a writer", [&] { mkfifo((dir.path() / "f").c_str(), 0600); return dir.path() / "f"; }, std::nullopt,
       "not a regular file (a FIFO)"},
      {"a device without end", [] { return std::filesystem::path("/dev/zero"); }, std::nullopt, "not a regular file (a device)"},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", dir.path() / "z"); return dir.path() / "z"; },
       std::nullopt, "not a regular file (a device)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    // With a cap of 8, the 8 bytes "12345678" are read and the 9 bytes "123456789" are refused.
    // Opening a FIFO for plain reading waits for a writer, and /dev/zero never ends, so a reader
    // that did not check the kind of file would hang or hit the cap here.
    std::optional<std::string> bytes = readRegularFile(c.make(), 8, problem);
    EXPECT_EQ(bytes, c.bytes);
    // The problem text is compared for refusals only; after a successful read the test makes no
    // demand on it.
    if (!c.bytes) {
      EXPECT_EQ(problem, c.problem);
    }
  }
}

}  // namespace
}  // namespace airtime
