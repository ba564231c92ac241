// The RWD Car on the Piece Gallery's pieces through `airtime run`: it drives the straight road and round the
// banked turn, up its bank and out through the checkpoint without crashing; at full throttle it clears the
// jump line, lands on the landing ramp and runs on over the seams between ground tiles; and the hill terrain's
// triangle mesh holds it up on a hilltop and carries it down to the flat.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

double at(const json& s, int axis) { return s["vehicle"]["position"][axis]; }
double rotation(const json& s, int axis) { return s["vehicle"]["rotation"][axis]; }
// An Euler angle in -180..180.
double signedAngle(double degrees) { return std::remainder(degrees, 360.0); }

class PieceGallery : public testing::Test {
 protected:
  json run(const json& keys, double seconds, const std::string& args = "") {
    return runScene("Piece Gallery", data_, keys, seconds, args);
  }
  TempDir data_;
};

TEST_F(PieceGallery, TheCarDrivesTheStraightAndRoundTheBankedTurnWithoutCrashing) {
  // From the start at (0, 1, -25): about 10 m/s up the road, a steady right-hand steer through the quarter
  // turn (z = 30 to 60), then straight on along x.
  json keys = json::array({{{"t", 0.0}, {"accel", 0.0}},
                           {{"t", 1.0}, {"accel", 0.7}},
                           {{"t", 3.5}, {"accel", 0.3}},
                           {{"t", 8.6}, {"steer", 0.33}},
                           {{"t", 13.0}, {"steer", 0.0}}});
  json samples = run(keys, 15.0);
  ASSERT_FALSE(samples.empty());
  double highest = 0;
  for (const json& s : samples) {
    SCOPED_TRACE(s["t"].get<double>());
    EXPECT_FALSE(s["vehicle"]["crashing"].get<bool>());
    // Tilted by the bank, never beyond it: no roll past 40 degrees, no pitch past 25.
    EXPECT_LT(std::fabs(signedAngle(rotation(s, 2))), 40.0);
    EXPECT_LT(std::fabs(signedAngle(rotation(s, 0))), 25.0);
    if (s["t"] > 1.0) {
      EXPECT_TRUE(s["vehicle"]["oneGrounded"].get<bool>());
    }
    highest = std::max(highest, at(s, 1));
  }
  EXPECT_GT(highest, 1.0) << "it rode up the bank";
  const json& last = samples.back();
  EXPECT_NEAR(signedAngle(rotation(last, 1)), 90.0, 15.0) << "heading along +x out of the turn";
  EXPECT_GT(at(last, 0), 45.0) << "through the checkpoint at x = 40";
  EXPECT_NEAR(at(last, 2), 60.0, 5.0) << "on the road along z = 60";
}

TEST_F(PieceGallery, AtFullThrottleTheCarClearsTheJumpLineLandsAndRunsOnOverTheTileSeams) {
  // 100 m of run-up to the jump ramp along x = -25 (foot at z = -20, lip 2.5 m up at z = -10.7); the landing
  // ramp's deck starts 9 m beyond the lip and its slope reaches the ground at z = 18. The ground tiles meet at
  // z = -80, -40, 0 and 40.
  json samples = run(json::array({{{"t", 0.0}, {"accel", 1.0}}}), 10.8, "--spawn -25,1,-100,0");
  ASSERT_FALSE(samples.empty());
  double scoreBefore = 0;
  std::optional<double> takeOff, touchDown;  // where the car was in the first sample off and back on its wheels
  for (const json& s : samples) {
    SCOPED_TRACE(s["t"].get<double>());
    const json& v = s["vehicle"];
    EXPECT_FALSE(v["crashing"].get<bool>());
    double z = at(s, 2);
    if (s["t"] < 2.0) continue;  // the drop from the spawn point
    if (!takeOff && !v["oneGrounded"].get<bool>()) {
      takeOff = z;
      scoreBefore = v["score"];
    }
    if (takeOff && !touchDown && v["oneGrounded"].get<bool>()) touchDown = z;
  }
  ASSERT_TRUE(takeOff && touchDown);
  EXPECT_NEAR(*takeOff, -9.0, 2.5) << "off the lip";
  EXPECT_GT(*touchDown, -1.7) << "beyond the landing ramp's back";
  EXPECT_LT(*touchDown, 18.0) << "on the landing ramp";
  EXPECT_GT(samples.back()["vehicle"]["score"].get<double>(), scoreBefore) << "the jump was banked";
  EXPECT_GT(at(samples.back(), 2), 45.0) << "over the seam at z = 40";
}

TEST_F(PieceGallery, TheHillTerrainsTriangleMeshHoldsTheCarUpAndCarriesItDownToTheFlat) {
  // Dropped from 2 m over the hilltop at (-90, 8, 128), facing +x down its eastern side; full throttle after 1 s.
  json keys = json::array({{{"t", 0.0}, {"accel", 0.0}}, {{"t", 1.0}, {"accel", 1.0}}});
  json samples = run(keys, 6.5, "--spawn -90,10,128,90");
  ASSERT_FALSE(samples.empty());
  for (const json& s : samples) {
    SCOPED_TRACE(s["t"].get<double>());
    double t = s["t"];
    if (t >= 1.0 && t <= 1.5) {
      EXPECT_GT(at(s, 1), 7.5) << "resting on the hilltop";
    }
    EXPECT_GT(at(s, 1), -0.5) << "never through the ground";
    EXPECT_FALSE(s["vehicle"]["crashing"].get<bool>());
    if (t >= 1.0) {
      EXPECT_TRUE(s["vehicle"]["oneGrounded"].get<bool>());
    }
  }
  const json& last = samples.back();
  EXPECT_GT(at(last, 0), -40.0) << "past the terrain's eastern edge";
  EXPECT_NEAR(at(last, 1), 0.0, 0.3) << "down on the flat";
}

}  // namespace
}  // namespace airtime
