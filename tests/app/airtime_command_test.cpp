// The airtime executable as a developer runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/files.h"

namespace airtime {
namespace {

struct Outcome {
  int exitCode;
  std::string output;  // stdout and stderr
};

Outcome runAirtime(const std::string& args) {
  std::string command = std::string(AIRTIME_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  return {WEXITSTATUS(status), output};
}

class AirtimeCommand : public testing::Test {
 protected:
  std::string dataDir() { return "--data-dir " + data_.path().string(); }
  TempDir data_;
};

TEST_F(AirtimeCommand, PlayingRunsSceneZeroAndSaysWhatItDid) {
  Outcome o = runAirtime(dataDir());
  EXPECT_EQ(o.exitCode, 0) << o.output;
  EXPECT_NE(o.output.find("ran \"Proving Ground\" for 300 frames: 5.00 s of game time"), std::string::npos)
      << o.output;
  // A clean exit saves the settings store and keeps a log.
  EXPECT_TRUE(std::filesystem::exists(data_.path() / "settings.json"));
  EXPECT_TRUE(std::filesystem::exists(data_.path() / "airtime.log"));
}

TEST_F(AirtimeCommand, RunWritesAReport) {
  std::filesystem::path report = data_.path() / "report.json";
  Outcome o = runAirtime("run --scene \"Proving Ground\" --seconds 2 --fps 50 --report " + report.string() + " " +
                         dataDir());
  ASSERT_EQ(o.exitCode, 0) << o.output;
  nlohmann::json r = nlohmann::json::parse(readBytes(report));
  EXPECT_EQ(r["loaded"], true);
  EXPECT_EQ(r["scene"], "Proving Ground");
  EXPECT_EQ(r["frames"], 100);
  EXPECT_NEAR(r["gameSeconds"].get<double>(), 2.0, 1e-9);
  EXPECT_EQ(r["stateHash"].get<std::string>().size(), 16u);
}

TEST_F(AirtimeCommand, BadSceneAndBadArgumentsFailWithAReason) {
  Outcome missing = runAirtime("run --scene Nowhere " + dataDir());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("no scene named \"Nowhere\""), std::string::npos) << missing.output;

  TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  writeBytes(assets.path() / "build.json", R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})");
  writeBytes(assets.path() / "scenes/bad.json", R"({"nodes": [{"layer": "x"}]})");
  Outcome broken = runAirtime("run --scene Bad --assets " + assets.path().string() + " " + dataDir());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.output.find("bad.json: /nodes/0/layer: expected a layer 0..31, got \"x\""), std::string::npos)
      << broken.output;

  struct {
    const char* args;
    const char* message;
  } usage[] = {
      {"run", "'airtime run' needs --scene"},
      {"run --scene", "missing value after --scene"},
      {"run --scene X --fps 0", "--fps needs a positive number, got \"0\""},
      {"--scene X", "--scene belongs to 'airtime run'"},
      {"--colour red", "unknown option --colour"},
  };
  for (const auto& u : usage) {
    SCOPED_TRACE(u.args);
    Outcome o = runAirtime(u.args);  // these fail before the data folder is touched
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.output.find(u.message), std::string::npos) << o.output;
  }
}

}  // namespace
}  // namespace airtime
