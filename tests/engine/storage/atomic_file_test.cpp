// A file written in pieces and put in place whole, or not at all.
#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace airtime {
namespace {

TEST(AtomicFile, PiecesAppearOnlyAtCommitAndAWriterDroppedLeavesTheOldFile) {
  TempDir dir;
  std::filesystem::path file = dir.path() / "report.json";
  writeBytes(file, "old");
  {
    // The block ends without commit(), so the destructor must throw the written bytes away and
    // clean up.
    AtomicFile dropped(file);
    ASSERT_TRUE(dropped.write("new, "));
    EXPECT_EQ(readBytes(file), "old");
  }
  // The listing must hold the target alone; a leftover temp file would show up as a second entry.
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"report.json"}) << "temp file left behind";
  EXPECT_EQ(readBytes(file), "old");

  AtomicFile kept(file);
  ASSERT_TRUE(kept.write("new, "));
  ASSERT_TRUE(kept.write("in pieces"));
  // Two writes have succeeded, yet readers still get the old content until commit() replaces it
  // whole.
  EXPECT_EQ(readBytes(file), "old");
  ASSERT_TRUE(kept.commit()) << kept.problem();
  EXPECT_EQ(readBytes(file), "new, in pieces");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"report.json"});
}

TEST(AtomicFile, RefusesToPutAFileInPlaceOfADeviceOrFifo) {
  TempDir dir;
  mkfifo((dir.path() / "fifo").c_str(), 0600);
  // Putting a file in place by name would replace the device or FIFO itself, so both kinds are
  // tried.
  for (std::filesystem::path path : {std::filesystem::path("/dev/full"), dir.path() / "fifo"}) {
    SCOPED_TRACE(path);
    AtomicFile file(path);
    // The refusal comes with the first write, and commit() must then fail too, keeping the same
    // problem text.
    EXPECT_FALSE(file.write("bytes"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.problem(), "cannot save '" + path.string() + "': it is a device, a FIFO or a socket, not a file");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"fifo"});
}

}  // namespace
}  // namespace airtime
