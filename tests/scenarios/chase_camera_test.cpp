// The chase camera on the Proving Ground through `airtime run`: it follows the driving car from behind, stays
// in front of the wall a parked car backs onto and is held off the ground there, and ducks under the tunnel's
// roof.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class ChaseCameraDriving : public testing::Test {
 protected:
  // Runs the scene with these input keys, tracking the main camera, and returns the report's samples.
  json drive(const json& keys, double seconds, const std::string& spawn = "") {
    return runProvingGround(data_, keys, seconds, "--track \"Main Camera\"" + (spawn.empty() ? "" : " --spawn " + spawn));
  }

  static double car(const json& s, int axis) { return s["vehicle"]["position"][axis]; }
  static double cam(const json& s, int axis) { return s["tracked"]["Main Camera"]["position"][axis]; }

  TempDir data_;
};

TEST_F(ChaseCameraDriving, FollowsTheDrivingCarFromBehindAtChaseDistance) {
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), 8.0);
  int checked = 0;
  for (const json& s : samples) {
    if (s["t"] < 2.0) continue;  // dropped from the spawn point and settled
    SCOPED_TRACE(s["t"].get<double>());
    const json& camera = s["camera"];
    EXPECT_EQ(camera["pos"], 0);
    EXPECT_EQ(camera["mode"], false);
    EXPECT_EQ(camera["locked"], true);
    EXPECT_GT(camera["toTarget"].get<double>(), 8.0);
    EXPECT_LT(camera["toTarget"].get<double>(), 11.0);
    EXPECT_LT(cam(s, 2), car(s, 2) - 7.0);  // behind the car, which drives along +z
    EXPECT_NEAR(cam(s, 0), car(s, 0), 0.5);
    EXPECT_GT(cam(s, 1), car(s, 1) + 2.5);  // looking down on it
    EXPECT_LT(cam(s, 1), car(s, 1) + 5.0);
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

TEST_F(ChaseCameraDriving, StaysInFrontOfTheWallBehindAParkedCarAndOffTheGround) {
  // The car stands 2.5 m in front of the wall's face (z = 150.5), its back to it.
  json samples = drive(json::array({{{"t", 0}, {"accel", 0}}}), 3.0, "60,1,153,0");
  for (const json& s : samples) {
    if (s["t"] < 1.5) continue;
    SCOPED_TRACE(s["t"].get<double>());
    EXPECT_GE(cam(s, 2), 150.45);
    EXPECT_LT(cam(s, 2), car(s, 2));
    // The line from the car to where the camera wants to be meets the wall about a metre up; the ground ray
    // lifts the camera from there.
    EXPECT_GT(cam(s, 1), 2.0);
  }
}

TEST_F(ChaseCameraDriving, DucksUnderTheTunnelRoof) {
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), 6.0, "-60,1,140,0");
  int inside = 0;
  for (const json& s : samples) {
    if (cam(s, 2) < 152.0 || cam(s, 2) > 188.0) continue;
    SCOPED_TRACE(s["t"].get<double>());
    EXPECT_LE(cam(s, 1), 3.01);  // the roof's underside is 3 m up
    EXPECT_GT(cam(s, 1), 1.0);
    ++inside;
  }
  EXPECT_GT(inside, 5);
}

}  // namespace
}  // namespace airtime
