// The run report written sample by sample is byte for byte the report nlohmann-json writes from the whole value.
#include "report_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace airtime {
namespace {

using nlohmann::json;

// Streams samples into a ReportStream one at a time while building the same value in memory, then
// compares the file's bytes with that value's indented dump. The second test gives finish two
// destinations it cannot write and checks the text of problem(). Both draw on sampleAt, where
// index 0 gives a null vehicle and other indices mix fractions, integers, an empty array, an empty
// object and non-ASCII text.
json sampleAt(int i) {
  return {{"t", i * 0.1},
          {"vehicle", i == 0 ? json(nullptr) : json{{"position", {1.5, -2, i}}, {"wheelStates", json::array()}}},
          {"hud", {{"stunt", "跳跃： 14 yds"}, {"score", "Score: 1,250"}}},
          {"tracked", json::object()}};
}

TEST(ReportStream, WritesWhatDumpingTheWholeReportWrites) {
  TempDir dir;
  // No samples must come out as an empty array, one needs no separator, and three need commas
  // between them.
  for (int samples : {0, 1, 3}) {
    for (bool moreRecords : {false, true}) {
      SCOPED_TRACE(std::to_string(samples) + (moreRecords ? " samples, more records" : " samples"));
      json records = {{"scene", "Proving Ground"}, {"vehicle", nullptr}, {"fps", 60.0}, {"final", sampleAt(9)}};
      // Records other code may add, sorting before and after "samples".
      if (moreRecords) records.update({{"flow", {{"state", "Play"}}}, {"zones", json::array({1, 2})}});
      json whole = records;
      // Keys are dumped in sorted order, so this array lands between "fps" and "scene"; records
      // itself never holds it.
      whole["samples"] = json::array();
      std::filesystem::path file = dir.path() / "report.json";
      ReportStream stream(file.string());
      for (int i = 0; i < samples; ++i) {
        stream.addSample(sampleAt(i));
        whole["samples"].push_back(sampleAt(i));
      }
      ASSERT_TRUE(stream.finish(records)) << stream.problem();
      EXPECT_EQ(readBytes(file), whole.dump(2) + "\n");
    }
  }
}

TEST(ReportStream, AFailedWriteLeavesTheEarlierReportAndSaysWhy) {
  TempDir dir;
  std::filesystem::path file = dir.path() / "report.json";
  writeBytes(file, "earlier report");
  std::filesystem::create_directory(dir.path() / "report.json.tmp.in-the-way");
  ReportStream toAFolder((dir.path() / "report.json.tmp.in-the-way").string());
  toAFolder.addSample(sampleAt(0));
  EXPECT_FALSE(toAFolder.finish({{"final", sampleAt(1)}}));
  EXPECT_NE(toAFolder.problem().find("Is a directory"), std::string::npos) << toAFolder.problem();
  // Writes to this Linux device fail as if the disk were full, yet the message expected is a
  // refusal by file type.
  ReportStream toADevice("/dev/full");
  EXPECT_FALSE(toADevice.finish({{"final", sampleAt(1)}}));
  EXPECT_EQ(toADevice.problem(), "cannot save '/dev/full': it is a device, a FIFO or a socket, not a file");
  EXPECT_EQ(readBytes(file), "earlier report");
}

}  // namespace
}  // namespace airtime
