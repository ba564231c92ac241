// The RWD Car's wheels on the Proving Ground through `airtime run`: the spike strip pops its tyres, the
// repair pad mends them, and the hand brake at speed makes the rear wheels skid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class WheelScenarios : public testing::Test {
 protected:
  json drive(const json& keys, double seconds, const std::string& spawn = "") {
    return runProvingGround(data_, keys, seconds, spawn.empty() ? "" : "--spawn " + spawn);
  }

  static int count(const json& sample, const char* flag) {
    int n = 0;
    for (const json& w : sample["vehicle"]["wheelStates"]) n += w[flag].get<bool>() ? 1 : 0;
    return n;
  }
  static double z(const json& sample) { return sample["vehicle"]["position"][2]; }

  TempDir data_;
};

TEST_F(WheelScenarios, TheSpikeStripPopsEveryTyreAndTheRepairPadMendsThem) {
  // From 20 m short of the strip (z = 150..153) on to beyond the pad (z = 180..186) at a moderate pace.
  json samples = drive(json::array({{{"t", 0}, {"accel", 0.6}}}), 9.0, "-30,1,130,0");
  bool allPoppedBetween = false;
  for (const json& s : samples) {
    ASSERT_EQ(s["vehicle"]["wheelStates"].size(), 4u);
    double at = z(s);
    if (at < 148) {
      EXPECT_EQ(count(s, "popped"), 0) << "before the strip, at z " << at;
    }
    if (at > 157 && at < 178) {
      EXPECT_EQ(count(s, "popped"), 4) << "between strip and pad, at z " << at;
      allPoppedBetween = true;
    }
    if (at > 190) {
      EXPECT_EQ(count(s, "popped"), 0) << "past the pad, at z " << at;
    }
  }
  EXPECT_TRUE(allPoppedBetween);
  EXPECT_GT(z(samples.back()), 190.0) << "it drove on through the pad";
}

TEST_F(WheelScenarios, AHandBrakeSlideMakesTheRearWheelsSkid) {
  // Up to about 12 m/s, then off the throttle and onto the hand brake.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", 4}, {"accel", 0}, {"brake", 1}}}), 5.5);
  for (const json& s : samples) {
    const json& wheels = s["vehicle"]["wheelStates"];
    double t = s["t"];
    if (t > 1.5 && t < 4.0) {
      EXPECT_EQ(count(s, "skidding"), 0) << "rolling straight at " << t;
    }
    if (t > 4.5) {
      EXPECT_TRUE(wheels[2]["skidding"].get<bool>()) << "rear left at " << t;
      EXPECT_TRUE(wheels[3]["skidding"].get<bool>()) << "rear right at " << t;
      EXPECT_GT(wheels[2]["slip"].get<double>(), 0.2);
      EXPECT_FALSE(wheels[0]["skidding"].get<bool>()) << "the front wheels roll on at " << t;
    }
  }
}

}  // namespace
}  // namespace airtime
