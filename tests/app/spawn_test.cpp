// --spawn in each mode of the airtime executable: the window game (here headless, with no display), `shot` and
// `run` start the vehicle where it says, and a scene without a control hub to take it is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/airtime_process.h"
#include "support/files.h"

namespace airtime {
namespace {

class Spawn : public testing::Test {
 protected:
  std::string dataDir() { return " --data-dir " + data_.path().string(); }
  // A picture of the Proving Ground after half a second, with those extra arguments.
  std::string shot(const std::string& name, const std::string& args) {
    std::filesystem::path png = data_.path() / (name + ".png");
    ProcessOutcome o = runAirtimeWithoutDisplay("shot --scene \"Proving Ground\" --seconds 0.5 --out " + png.string() +
                                                " " + args + dataDir());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    return readBytes(png);
  }
  TempDir data_;
};

TEST_F(Spawn, AShotLooksFromWhereTheCarWasSpawned) {
  std::string atStart = shot("start", "");
  std::string atTheFace = shot("face", "--spawn 60,1,60,0");
  std::string again = shot("again", "--spawn 60,1,60,0");
  std::string turned = shot("turned", "--spawn 60,1,60,180");
  ASSERT_FALSE(atStart.empty());
  EXPECT_NE(atTheFace, atStart);
  EXPECT_EQ(again, atTheFace) << "the same spawn draws the same picture";
  EXPECT_NE(turned, atTheFace) << "the heading counts";
}

// The game itself opens on the consent panel; --scene opens it at a level, where --spawn has a hub to move.
TEST_F(Spawn, TheGameOpensAtTheSceneAskedForAndSpawnsThere) {
  ProcessOutcome atStart = runAirtimeWithoutDisplay("--spawn 60,1,20,0 --seconds 0.5" + dataDir());
  EXPECT_NE(atStart.exitCode, 0);
  EXPECT_NE(atStart.output.find("scene \"Start\" has no control hub to take --spawn"), std::string::npos)
      << atStart.output;
  for (const char* scene : {"\"Proving Ground\"", "3"}) {
    SCOPED_TRACE(scene);
    ProcessOutcome o =
        runAirtimeWithoutDisplay(std::string("--scene ") + scene + " --spawn 60,1,20,0 --seconds 0.5" + dataDir());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("ran \"Proving Ground\""), std::string::npos) << o.output;
  }
}

TEST_F(Spawn, EveryModeRefusesASceneWithoutAControlHub) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  writeBytes(assets.path() / "build.json", R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"}]})");
  writeBytes(assets.path() / "scenes/empty.json", R"({"nodes": [{"name": "Ground"}]})");
  std::string where = " --spawn 1,2,3,90 --assets " + assets.path().string() + dataDir();
  const std::string modes[] = {"", "--scene Empty", "run --scene Empty",
                               "shot --scene Empty --out " + (data_.path() / "x.png").string()};
  for (const std::string& mode : modes) {
    SCOPED_TRACE(mode.empty() ? "the window game" : mode);
    ProcessOutcome o = runAirtimeWithoutDisplay(mode + where);
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.output.find("scene \"Empty\" has no control hub to take --spawn"), std::string::npos) << o.output;
  }
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "x.png"));
}

}  // namespace
}  // namespace airtime
