// The RWD Car on the Proving Ground through `airtime run`, judged as a player would see it.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class Driving : public testing::Test {
 protected:
  // Runs the scene with these input keys and returns the report's samples.
  json drive(const json& keys, double seconds, const std::string& spawn = "") {
    return runProvingGround(data_, keys, seconds, spawn.empty() ? "" : "--spawn " + spawn);
  }

  static double at(const json& sample, const char* field, int axis) { return sample["vehicle"][field][axis]; }
  static double yaw(const json& s) { return at(s, "rotation", 1); }
  static double upDot(const json& s) { return s["vehicle"]["upDot"]; }

  TempDir data_;
};

// The car drops from the spawn point and is on its wheels by 1.5 s.
constexpr double kLanded = 1.5;

TEST_F(Driving, FullThrottleClimbsThroughThreeGearsToTwentyFiveMetresPerSecondUpright) {
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), kLanded + 10.0);
  int highestGear = 0;
  for (const json& s : samples) {
    if (s["t"] < kLanded) continue;
    highestGear = std::max(highestGear, s["vehicle"]["gear"].get<int>());
    EXPECT_GT(upDot(s), 0.95) << "at " << s["t"];
    EXPECT_TRUE(s["vehicle"]["allGrounded"].get<bool>()) << "at " << s["t"];
  }
  EXPECT_GE(highestGear, 3);
  EXPECT_GE(samples.back()["vehicle"]["forwardSpeed"].get<double>(), 25.0);
  EXPECT_LT(std::fabs(at(samples.back(), "position", 0)), 2.0);  // still on the strip
}

TEST_F(Driving, ServiceBrakeStopsFromTwentyMetresPerSecondWithinFortyMetres) {
  // Full throttle reaches 20 m/s at about 6.5 s; then the pedal goes back.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", 6.5}, {"accel", -1}}}), 10.0);
  double startZ = 0, startSpeed = 0;
  for (const json& s : samples) {
    if (s["t"].get<double>() < 6.5) {
      startZ = at(s, "position", 2);
      startSpeed = s["vehicle"]["forwardSpeed"];
      continue;
    }
    EXPECT_TRUE(s["vehicle"]["allGrounded"].get<bool>()) << "at " << s["t"];
    if (s["vehicle"]["forwardSpeed"].get<double>() <= 0.05) {
      EXPECT_GE(startSpeed, 19.5);
      EXPECT_LT(at(s, "position", 2) - startZ, 40.0);
      return;
    }
  }
  FAIL() << "never stopped";
}

TEST_F(Driving, HalfSteerAtFifteenMetresPerSecondTurnsMoreThanAQuarterWithinEightSeconds) {
  // About 15 m/s at 4.6 s; then half steer with the throttle eased.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", 4.6}, {"accel", 0.3}, {"steer", 0.5}}}), 12.6);
  double turned = 0, previousYaw = 0;
  bool steering = false;
  for (const json& s : samples) {
    if (s["t"].get<double>() < 4.6) {
      previousYaw = yaw(s);
      continue;
    }
    if (!steering) {
      EXPECT_NEAR(s["vehicle"]["forwardSpeed"].get<double>(), 15.0, 1.5);
      steering = true;
    }
    double step = yaw(s) - previousYaw;
    step -= 360.0 * std::round(step / 360.0);
    turned += step;
    previousYaw = yaw(s);
    EXPECT_GT(upDot(s), 0.9) << "at " << s["t"];
  }
  EXPECT_GT(turned, 90.0);  // positive yaw: a right turn, as positive steer asks
}

TEST_F(Driving, HoldingTheBrakePedalFromRestReversesAndBacksUp) {
  json samples = drive(json::array({{{"t", 0}, {"accel", -1}}}), 5.0);
  const json& last = samples.back()["vehicle"];
  EXPECT_EQ(last["gear"], -1);
  EXPECT_LT(last["forwardSpeed"].get<double>(), -3.0);
  EXPECT_LT(at(samples.back(), "position", 2), -5.0);
}

TEST_F(Driving, ABriefHandBrakeKeepsItParkedOnTheTenDegreeSlope) {
  // On the slope, facing uphill; the hand brake for a moment once it has landed, then nothing.
  json samples = drive(json::array({{{"t", 0}, {"brake", 1}}, {{"t", 2.0}, {"brake", 0}}}), 7.5, "100,9,50,0");
  double z0 = 0;
  for (const json& s : samples) {
    if (s["t"].get<double>() < 2.5) {
      z0 = at(s, "position", 2);
      continue;
    }
    EXPECT_LT(std::fabs(at(s, "position", 2) - z0), 0.10) << "at " << s["t"];
  }
}

TEST_F(Driving, OffTheFifteenDegreeRampAtFifteenMetresPerSecondItDoesNotCrash) {
  // As into the face: full throttle from 38 m short of the ramp's foot (z = 40.3), about 15.5 m/s there.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), 9.0, "-60,1,2.3,0");
  bool airborne = false;
  for (const json& s : samples) {
    airborne = airborne || at(s, "position", 1) > 3.0;
    EXPECT_FALSE(s["vehicle"]["crashing"].get<bool>()) << "at " << s["t"];
  }
  EXPECT_TRUE(airborne);
}

TEST_F(Driving, DrivingIntoTheFortyFiveDegreeFaceAtFifteenMetresPerSecondCrashesIt) {
  // Full throttle from 38 m short of the face's foot (z = 71.5) reaches it at about 15.5 m/s.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), 7.0, "60,1,33,0");
  double approachSpeed = 0;
  for (const json& s : samples) {
    if (!s["vehicle"]["crashing"].get<bool>()) {
      approachSpeed = s["vehicle"]["velMag"];
      ASSERT_LT(at(s, "position", 2), 71.5) << "at " << s["t"] << ": up the face without crashing";
      continue;
    }
    EXPECT_NEAR(approachSpeed, 15.0, 1.0);
    EXPECT_GT(at(s, "position", 2), 68.0) << "crashed before reaching the face";
    // The crash switches the engine off: the wish at once, the engine with the next frame.
    EXPECT_FALSE(s["vehicle"]["wantsToBeOn"].get<bool>());
    EXPECT_FALSE(samples.back()["vehicle"]["ignition"].get<bool>());
    EXPECT_TRUE(samples.back()["vehicle"]["crashing"].get<bool>());
    return;
  }
  FAIL() << "never crashed";
}

TEST_F(Driving, FullPitchInputOffTheThirtyDegreeRampCountsAFlip) {
  // Full throttle from 31 m short of the ramp's foot, the pitch input held from before the take-off.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", 3.2}, {"lean", {1, 0}}}}), 9.0, "-100,1,10,0");
  int most = 0;
  for (const json& s : samples) most = std::max(most, s["vehicle"]["flips"].get<int>());
  EXPECT_GE(most, 1);
}

TEST_F(Driving, SomePitchInputOffTheThirtyDegreeRampLandsOnTheRoofCrashesAndLosesTheJump) {
  // Four tenths of pitch input turn the car half over: it comes down on its roof with the jump's points
  // still in the air.
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", 3.2}, {"lean", {0.4, 0}}}}), 9.0, "-100,1,10,0");
  double scoreBeforeJump = 0, pointsInTheAir = 0;
  for (const json& s : samples) {
    const json& v = s["vehicle"];
    if (!v["crashing"].get<bool>()) {
      if (v["oneGrounded"].get<bool>()) scoreBeforeJump = v["score"].get<double>();
      pointsInTheAir = std::max(pointsInTheAir, v["tempScore"].get<double>());
      continue;
    }
    EXPECT_LT(v["upDot"].get<double>(), 0.0) << "crashed on its roof at " << s["t"];
    EXPECT_EQ(v["tempScore"].get<double>(), 0.0);
    break;
  }
  EXPECT_GT(pointsInTheAir, 100.0);
  const json& last = samples.back()["vehicle"];
  EXPECT_TRUE(last["crashing"].get<bool>());
  EXPECT_DOUBLE_EQ(last["score"].get<double>(), scoreBeforeJump) << "the jump's points are lost";
}

TEST_F(Driving, ACarBelowTheFallLimitIsPutBackAtTheSpawnPoint) {
  // Off the edge of the world: it falls past -300 m and is put back where it started, at rest.
  json samples = drive(json::array(), 9.0, "320,5,0,0");
  bool fell = false, putBack = false;
  for (const json& s : samples) {
    double y = at(s, "position", 1);
    fell = fell || y < -250.0;
    if (fell && y > 0.0) {
      putBack = true;
      EXPECT_NEAR(at(s, "position", 0), 320.0, 0.01);
      EXPECT_LT(std::fabs(at(s, "velocity", 1)), 10.0);
      break;
    }
  }
  EXPECT_TRUE(putBack);
}

}  // namespace
}  // namespace airtime
