// Stunts on the Proving Ground through `airtime run`: the jump line, the drift pad, the boost and the recovery
// buttons, judged as a player would see them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class Stunts : public testing::Test {
 protected:
  json run(const json& keys, double seconds, const std::string& extra) {
    return runProvingGround(data_, keys, seconds, extra);
  }
  static double num(const json& s, const char* field) { return s["vehicle"][field].get<double>(); }
  static bool flag(const json& s, const char* field) { return s["vehicle"][field].get<bool>(); }

  TempDir data_;
};

TEST_F(Stunts, TheCarClearsTheJumpLineAndBanksTheJumpOnLanding) {
  json samples = run(json::array({{{"t", 0}, {"accel", 1}}}), 9.5, "--spawn -160,1,0,0");
  double longestAir = 0, lastJump = 0, scoreBefore = 0;
  bool banked = false;
  for (std::size_t i = 1; i < samples.size() && !banked; ++i) {
    const json& s = samples[i];
    if (s["t"].get<double>() < 3.0) continue;  // on its wheels after the drop from the spawn point
    if (!flag(s, "oneGrounded")) {
      longestAir = std::max(longestAir, num(s, "airTimer"));
      lastJump = num(s, "tempScore");
      scoreBefore = num(s, "score");
    } else if (lastJump > 0) {
      banked = true;
      EXPECT_GT(s["vehicle"]["position"][2].get<double>(), 92.1) << "landed beyond the gap";
      EXPECT_GE(num(s, "score") - scoreBefore, lastJump);
      EXPECT_LT(num(s, "score") - scoreBefore, lastJump * 1.5);
      EXPECT_FALSE(flag(s, "crashing"));
    }
  }
  ASSERT_TRUE(banked);
  EXPECT_GT(longestAir, 0.5);
  EXPECT_GT(num(samples.back(), "upDot"), 0.95) << "back on its wheels";
}

TEST_F(Stunts, AHandBrakeTurnOnTheDriftPadScoresDriftPoints) {
  json samples = run(json::array({{{"t", 0}, {"accel", 1}},
                                  {{"t", 7.0}, {"steer", 1}, {"brake", 1}},
                                  {{"t", 9.5}, {"accel", 0}, {"steer", 0}, {"brake", 0}}}),
                     10.0, "--spawn 170,1,80,0");
  double scoreAtTurn = 0, longestDrift = 0;
  bool scored = false;
  for (const json& s : samples) {
    if (s["t"].get<double>() <= 7.0) {
      scoreAtTurn = num(s, "score");
      continue;
    }
    longestDrift = std::max(longestDrift, num(s, "driftDist"));
    scored = scored || flag(s, "driftingActual");
  }
  EXPECT_TRUE(scored);
  EXPECT_GT(longestDrift, 1.0);
  EXPECT_GT(num(samples.back(), "score"), scoreAtTurn + 5.0);
}

TEST_F(Stunts, AFullMeterAndTheBoostButtonRaiseTheTopSpeedAndEmptyTheMeterAtTheSetRate) {
  // Type 0 with a full meter: the button held from 3 s on the flat strip.
  json keys = json::array({{{"t", 0}, {"accel", 1}}, {{"t", 3.0}, {"buttons", {"Boost"}}}});
  json plain = run(keys, 8.0, "--set boost=0 --set boostType=0");
  json boosted = run(keys, 8.0, "--set boost=1 --set boostType=0");
  EXPECT_GT(num(boosted.back(), "forwardSpeed"), num(plain.back(), "forwardSpeed") + 1.0);
  for (const json& s : boosted) {
    double t = s["t"].get<double>();
    if (t < 3.2 || t > 7.9) continue;
    EXPECT_TRUE(flag(s, "boosting")) << "at " << t;
    EXPECT_GT(num(s, "maxSpeed"), num(s, "tempMaxSpeed"));
  }
  // 0.01 at the start, then 0.0001 per game millisecond.
  double expected = 1.0 - 0.01 - (8.0 - 3.0) * 1000 * 0.0001;
  EXPECT_NEAR(num(boosted.back(), "boost"), expected, 0.02);
  EXPECT_FALSE(flag(plain.back(), "boosting"));
}

TEST_F(Stunts, RespawnAndResetBringACrashedCarBack) {
  // Turned half over off the 30° ramp, it crashes on its roof on the flat beyond; then a recovery button.
  // (The upright reset keeps the car where it is, so it is tried on flat ground: on the 45° face it would put
  // the car into the face.)
  for (const char* button : {"Respawn", "Reset"}) {
    SCOPED_TRACE(button);
    json samples = run(json::array({{{"t", 0}, {"accel", 1}},
                                    {{"t", 3.2}, {"lean", {0.4, 0}}},
                                    {{"t", 8.5}, {"accel", 0}, {"lean", {0, 0}}, {"buttons", {button}}},
                                    {{"t", 8.6}, {"buttons", json::array()}}}),
                       11.0, "--spawn -100,1,10,0");
    bool crashed = false;
    for (const json& s : samples)
      if (s["t"].get<double>() < 8.5) crashed = crashed || flag(s, "crashing");
    ASSERT_TRUE(crashed);
    const json& last = samples.back();
    EXPECT_FALSE(flag(last, "crashing"));
    EXPECT_GT(num(last, "upDot"), 0.9);
  }
}

TEST_F(Stunts, TappingThePumpButtonKicksTheCarAlongTheWorldsForwardAxis) {
  json keys = json::array({{{"t", 0}, {"accel", 1}}});
  json plain = run(keys, 3.5, "");
  keys.push_back({{"t", 3.0}, {"taps", {"PumpButton"}}});
  json pumped = run(keys, 3.5, "");
  // Identical up to the tap; one step later the car is faster by speed / 6 m/s² over that 0.01 s step.
  auto vz = [](const json& s) { return s["vehicle"]["velocity"][2].get<double>(); };
  std::size_t at = 0;
  while (pumped[at]["t"].get<double>() < 3.0) {
    EXPECT_EQ(vz(pumped[at]), vz(plain[at]));
    ++at;
  }
  double speed = vz(plain[at - 1]);
  ASSERT_GT(speed, 5.0);
  EXPECT_NEAR(vz(pumped[at + 1]) - vz(plain[at + 1]), speed / 6.0 * 0.01, speed / 6.0 * 0.01 * 0.3);
}

}  // namespace
}  // namespace airtime
