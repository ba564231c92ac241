// The airtime executable as a developer runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/airtime_process.h"
#include "support/files.h"

namespace airtime {
namespace {

using Outcome = ProcessOutcome;

// Each test gets its own fixture object and so its own temporary folder, which keeps the settings
// and log of one test out of the next.
class AirtimeCommand : public testing::Test {
 protected:
  std::string dataDir() { return "--data-dir " + data_.path().string(); }
  TempDir data_;
};

TEST_F(AirtimeCommand, PlayingWithoutADisplayRunsSceneZeroHeadlessAndSaysWhatItDid) {
  // No scene is named, so the command picks scene 0 itself. The 300 frames in 5.00 s expected
  // below amount to 60 frames per second.
  Outcome o = runAirtimeWithoutDisplay(dataDir());
  EXPECT_EQ(o.exitCode, 0) << o.output;
  // Scene 0 is the consent panel, which waits for the player's consent on a first start.
  EXPECT_NE(o.output.find("ran \"Start\" for 300 frames: 5.00 s of game time"), std::string::npos)
      << o.output;
  // A clean exit saves the settings store and keeps a log.
  EXPECT_TRUE(std::filesystem::exists(data_.path() / "settings.json"));
  EXPECT_TRUE(std::filesystem::exists(data_.path() / "airtime.log"));
}

TEST_F(AirtimeCommand, RunWritesTheSameReportEveryTime) {
  std::filesystem::path report = data_.path() / "report.json";
  std::filesystem::path inputs = data_.path() / "inputs.json";
  // Two input keys, the second in the middle of the two second run, so the report covers a change
  // of input as well as a steady one.
  writeBytes(inputs, R"({"keys": [{"t": 0, "accel": 1, "lean": [0.5, 0], "buttons": ["Boost"]},
                                   {"t": 1.0, "accel": -1, "brake": 1, "axes": {"Roll": 0.5}, "buttons": []}]})");
  // At 50 frames per second a sample every 0.1 s falls on every fifth frame. Ground is a node of
  // the scene and Nobody is not, to cover both outcomes of tracking.
  std::string args = "run --scene \"Proving Ground\" --seconds 2 --fps 50 --track Ground --track Nobody --inputs " +
                     inputs.string() + " --report " + report.string() + " " + dataDir();
  Outcome o = runAirtime(args);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  // The raw bytes are kept besides the parsed form, because the second run is compared as text: a
  // change in key order or number format would count as a difference.
  std::string first = readBytes(report);
  nlohmann::json r = nlohmann::json::parse(first);
  EXPECT_EQ(r["scene"], "Proving Ground");
  EXPECT_EQ(r["fps"], 50.0);
  // No --vehicle was given, and the report says so with an explicit null.
  EXPECT_EQ(r["vehicle"], nullptr);
  ASSERT_EQ(r["samples"].size(), 21u);  // every 0.1 s of 2 s, from the first frame on
  // Samples start at 0, so index 10 stands for 10 x 0.1 s = 1.0 s.
  EXPECT_NEAR(r["samples"][10]["t"].get<double>(), 1.0, 1e-6);
  const nlohmann::json& ground = r["final"]["tracked"]["Ground"];
  EXPECT_EQ(ground["count"], 1);
  EXPECT_EQ(ground["active"], true);
  EXPECT_EQ(ground["position"], nlohmann::json::array({0.0, -0.5, 0.0}));
  // A tracked name that matches nothing does not fail the run; it stays in the report with a count
  // of 0.
  EXPECT_EQ(r["final"]["tracked"]["Nobody"]["count"], 0);

  // The same arguments name the same report and data folder, so this run starts with whatever the
  // first one saved there and must still write the same bytes.
  ASSERT_EQ(runAirtime(args).exitCode, 0);
  EXPECT_EQ(readBytes(report), first);  // byte for byte

  // A dash as the report path sends the report to standard output. The whole output is parsed as
  // JSON, so any other text in it would fail the test.
  Outcome toStdout = runAirtime("run --scene \"Proving Ground\" --seconds 0.5 --report - " + dataDir());
  ASSERT_EQ(toStdout.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(toStdout.output)["samples"].size(), 6u);  // 0 to 0.5 s
}

TEST_F(AirtimeCommand, BadScenesFilesAndArgumentsFailWithAReason) {
  // A separate asset folder whose build list is sound but names a scene with a text as its layer,
  // so the message has to come from the scene file and not from the list.
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  writeBytes(assets.path() / "build.json", R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})");
  writeBytes(assets.path() / "scenes/bad.json", R"({"nodes": [{"layer": "x"}]})");
  std::filesystem::path badInputs = data_.path() / "bad-inputs.json";
  // Well formed JSON with a value outside -1..1, so the fault is found when the key is checked and
  // not by the parser.
  writeBytes(badInputs, R"({"keys": [{"t": 0, "accel": 3}]})");
  std::filesystem::path tapsNobody = data_.path() / "taps-nobody.json";
  // This file is valid in itself; it fails only once its tap is matched against the touch buttons
  // of the chosen scene.
  writeBytes(tapsNobody, R"({"keys": [{"t": 0, "taps": ["Nobody"]}]})");
  std::filesystem::path badClicks = data_.path() / "bad-clicks.json";
  writeBytes(badClicks, R"({"keys": [{"t": 0, "guiClicks": "Bike"}]})");

  // Faults in what the arguments refer to: scenes, files, vehicles and fields. The options
  // themselves are well formed here; the usage table further down covers those that are not.
  struct {
    std::string args;
    std::string message;
  } failures[] = {
      {"run --scene Nowhere", "no scene named \"Nowhere\""},
      {"run --scene Bad --assets " + assets.path().string(), "bad.json: /nodes/0/layer: expected a layer 0..31, got \"x\""},
      {"run --scene \"Proving Ground\" --inputs " + badInputs.string(), "bad-inputs.json: /keys/0/accel: expected a number -1..1"},
      {"run --scene \"Proving Ground\" --inputs /nonexistent/inputs.json", "inputs.json: cannot read"},
      {"run --scene \"Proving Ground\" --inputs " + tapsNobody.string(),
       "the input file taps \"Nobody\", but scene \"Proving Ground\" has no touch button of that name"},
      {"run --scene \"Proving Ground\" --inputs " + badClicks.string(),
       "bad-clicks.json: /keys/0/guiClicks: expected a list of GUI button labels"},
      {"run --scene \"Proving Ground\" --vehicle \"Flying Carpet\"", "no vehicle template named \"Flying Carpet\""},
      {"run --scene \"Proving Ground\" --set turbo=1", "--set turbo=1: no such field on VehicleParent"},
      {"run --scene \"Proving Ground\" --set boost=full", "--set boost=full: expected a number, true or false"},
      {"run --scene \"Proving Ground\" --set ignition=1", "--set ignition=1: expected true or false"},
      {"run --scene \"Proving Ground\" --set gear=1.5", "--set gear=1.5: expected a whole number"},
      // A shot takes the vehicle and the input file as a run does.
      {"shot --scene \"Proving Ground\" --out " + (data_.path() / "x.png").string() + " --vehicle \"Flying Carpet\"",
       "no vehicle template named \"Flying Carpet\""},
      {"shot --scene \"Proving Ground\" --out " + (data_.path() / "x.png").string() + " --inputs " + badInputs.string(),
       "bad-inputs.json: /keys/0/accel: expected a number -1..1"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.args);
    // The data folder is passed because these faults are found beyond the reading of the options.
    Outcome o = runAirtime(f.args + " " + dataDir());
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.output.find(f.message), std::string::npos) << o.output;
  }

  // Faults in the options alone: a missing or malformed value, an unknown option, or one that
  // belongs to another command. X need not exist, since the options are refused before a scene is
  // looked up.
  struct {
    const char* args;
    const char* message;
  } usage[] = {
      {"run", "'airtime run' needs --scene"},
      {"run --scene", "missing value after --scene"},
      {"run --scene X --fps 0", "--fps needs a number from 1 to 1000, got \"0\""},
      {"run --scene X --spawn 1,2,3", "--spawn needs X,Y,Z,HEADING, each a number from -100000 to 100000, got \"1,2,3\""},
      {"run --scene X --set boost", "--set needs FIELD=VALUE, got \"boost\""},
      {"--set boost=1", "--set belongs to 'airtime run'"},
      {"run --scene X --ads-sdk sometimes", "--ads-sdk needs reward=SECONDS, never or text=TEXT, got \"sometimes\""},
      {"--ads-sdk never", "--ads-sdk belongs to 'airtime run'"},
      {"--report r.json", "--report belongs to 'airtime run'"},
      {"--colour red", "unknown option --colour"},
      {"shot --scene X", "'airtime shot' needs --scene and --out"},
      {"shot --scene X --out a.png --report r.json", "--report does not belong to 'airtime shot'"},
      {"run --scene X --out a.png", "--out belongs to 'airtime shot'"},
      {"run --scene X --touch", "--touch belongs to the game window ('airtime')"},
      {"shot --scene X --out a.png --touch", "--touch belongs to the game window ('airtime')"},
      {"shot --scene X --out a.png --camera 1,2,3,4", "--camera needs X,Y,Z,YAW,PITCH, got \"1,2,3,4\""},
      {"run --scene X --camera 1,2,3,4,5", "--camera belongs to 'airtime shot'"},
  };
  for (const auto& u : usage) {
    SCOPED_TRACE(u.args);
    Outcome o = runAirtime(u.args);  // these fail before the data folder is touched
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.output.find(u.message), std::string::npos) << o.output;
  }
}

TEST_F(AirtimeCommand, ShotWritesAPictureOfTheSceneWithoutADisplay) {
  std::filesystem::path png = data_.path() / "shot.png";
  Outcome o = runAirtimeWithoutDisplay("shot --scene \"Proving Ground\" --seconds 0.5 --out " + png.string() + " " +
                                       dataDir());
  ASSERT_EQ(o.exitCode, 0) << o.output;
  // The first digit must be 1 to 9, so a picture made with 0 draw calls does not pass.
  EXPECT_THAT(o.output, testing::ContainsRegex("1280 x 720, [1-9][0-9]* draw calls")) << o.output;
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The height read below ends at byte 23, so the file has to be longer than the header; ASSERT
  // stops the test before an index could run past the end.
  ASSERT_GT(bytes.size(), 24u);
  // A PNG file starts with one byte that is not text, and the letters follow at offsets 1 to 3.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // The header's width and height, big-endian.
  auto word = [&bytes](std::size_t at) {
    // The casts matter where char is signed: 720 is 0x02D0, and its last byte 0xD0 would otherwise
    // widen to a negative number and spoil the higher bits.
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  // The width sits at offset 16, after the 8 byte signature and the 4 byte length and 4 byte type
  // of the first chunk; the height follows at 20.
  EXPECT_EQ(word(16), 1280);
  EXPECT_EQ(word(20), 720);
}

TEST_F(AirtimeCommand, ShotOfAnUnknownSceneFailsWithAReason) {
  Outcome o = runAirtimeWithoutDisplay("shot --scene Nowhere --out " + (data_.path() / "x.png").string() + " " +
                                       dataDir());
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.output.find("no scene named \"Nowhere\""), std::string::npos) << o.output;
  // A failed shot leaves no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "x.png"));
}

}  // namespace
}  // namespace airtime
