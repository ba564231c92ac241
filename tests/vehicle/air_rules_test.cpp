// The air-control rules one case a row: the pitch torque towards the asked rate and its damping branch, the
// yaw and roll inputs, no torque while crashing, and the flip count at different step lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math_expect.h"
#include "vehicle/air_rules.h"

namespace airtime {
namespace {

using test::isNear;

// Leaves upDot, stopFlip and the other fields at AirSpin's defaults; a case that depends on them
// sets them itself.
AirSpin level(float pitchInput, float pitchRate) {
  AirSpin s;
  s.input = {pitchInput, 0, 0};
  s.rate = {pitchRate, 0, 0};
  return s;
}

// An input of 1 asks for a pitch rate of 7, so half input at rate 3.5 is already on target and
// gets the plain push of 10. From rest the torque is 7 × 7 = 49 with the input's sign. Damping at
// rate 0.5 is about 1.77 against the spin, and upDot 0.9 lowers it to about 1.59.
TEST(AirRules, PitchTorqueDrivesTowardsTheAskedRateAndDampsALevelVehicle) {
  float damped = std::pow(0.5f, 1.5f) * 5.0f;  // upDot 1 × 0.5^1.5 × 5
  struct {
    const char* what;
    float input, rate, upDot;
    bool stopFlip;
    float expected;
  } cases[] = {
      {"level, no input, no rate: pushes with +10", 0, 0, 1, true, 10},
      {"level, no input, pitching forward: damped", 0, 0.5f, 1, true, -damped},
      {"level, no input, pitching back: damped the other way", 0, -0.5f, 1, true, damped},
      {"damping scales with upDot", 0, 0.5f, 0.9f, true, -damped * 0.9f},
      {"level, no damping wanted", 0, 0.5f, 1, false, 0},
      {"off level, no input: held near zero rate with at least 10", 0, 0.5f, 0.5f, true, -10},
      {"full pitch input from rest: 7 squared", 1, 0, 1, true, 49},
      {"full pitch input back from rest", -1, 0, 1, true, -49},
      {"half input already at the asked rate", 0.5f, 3.5f, 1, true, 10},
      {"input while spinning past the limit", 1, 10.5f, 1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AirSpin s = level(c.input, c.rate);
    // An upDot of 0.5 takes a case out of the level branch: the same rate of 0.5 then meets -10
    // instead of the small damping torque.
    s.upDot = c.upDot;
    s.stopFlip = c.stopFlip;
    EXPECT_TRUE(isNear(pitchFlipTorque(s), c.expected, 1e-4f));
  }
}

// fixedDelta counts units of 0.01 s, so a 0.02 s step is 2. Half steer then gives 0.5 × 7 × 2 = 7
// and full roll 1 × 5 × 2 = 10.
TEST(AirRules, SteerAndRollInputsTurnTheVehicleScaledByTheStep) {
  struct {
    const char* what;
    Vector3 input;
    float fixedDelta;
    float yaw, roll;
  } cases[] = {
      {"full steer", {0, 1, 0}, 1, 7, 0},
      {"full roll left", {0, 0, -1}, 1, 0, -5},
      {"both at a 0.02 s step", {0, 0.5f, 1}, 2, 7, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AirSpin s;
    s.input = c.input;
    s.fixedDelta = c.fixedDelta;
    EXPECT_FLOAT_EQ(yawFlipTorque(s), c.yaw);
    EXPECT_FLOAT_EQ(rollFlipTorque(s), c.roll);
  }
}

// Both heading values are 1, so the nose, the flight and its flat direction agree. The torque of
// -10 opposes the yaw rate of 1; dropping the squared speed from 100 to 20 is enough to switch it
// off.
TEST(AirRules, YawOfANoseFirstFlightIsStoppedWithoutSteering) {
  AirSpin s;
  s.rate = {0, 1, 0};
  s.headingDot = 1;
  s.flatHeadingDot = 1;
  s.horizontalSpeedSquared = 100;
  EXPECT_FLOAT_EQ(yawFlipTorque(s), -10);
  s.horizontalSpeedSquared = 20;  // too slow to count as a flight along the nose
  EXPECT_FLOAT_EQ(yawFlipTorque(s), 0);
}

TEST(AirRules, NoAirTorqueWhileCrashing) {
  // A crash sets maxFlipSpeed to 0, and every stop torque waits for the crash to end.
  struct {
    const char* what;
    Vector3 input, rate;
  } cases[] = {
      {"full inputs from rest", {1, 1, 1}, {0, 0, 0}},
      {"no input, level, spinning", {0, 0, 0}, {0.5f, 1, 1}},
      {"inputs against the spin", {-1, -1, -1}, {2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AirSpin s;
    s.input = c.input;
    s.rate = c.rate;
    s.maxFlipSpeed = 0;
    s.crashing = true;
    // These are the values that produce a yaw stop torque of -10 without a crash, so a zero here
    // is owed to the crash and not to a flight that needed no stopping.
    s.headingDot = s.flatHeadingDot = 1;
    s.horizontalSpeedSquared = 100;
    EXPECT_EQ(flipTorque(s), Vector3::zero());
  }
}

TEST(AirRules, FlipsCountSummedStepRatesSoAStepOfTwiceTheLengthNeedsTwiceTheTurn) {
  struct {
    float step;  // seconds
    float degrees;
    int flips;
  } cases[] = {
      {0.01f, 269, 0}, {0.01f, 360, 1}, {0.01f, 720, 2}, {0.02f, 360, 0}, {0.02f, 720, 1}, {0.02f, -720, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees at " << c.step << " s steps");
    // A steady backflip over one second: the pitch rate is added once a step.
    int steps = static_cast<int>(std::lround(1.0f / c.step));
    // The sum depends on the number of steps: 360 degrees is 6.283 rad/s, which adds up to 628
    // over 100 steps but 314 over 50. That is one flip at 0.01 s and none at 0.02 s, where 720
    // degrees are needed to reach 628 again.
    float rate = c.degrees * kDeg2Rad;
    float amount = 0;
    for (int i = 0; i < steps; ++i) amount += rate;
    EXPECT_EQ(flipCount(amount, 270), c.flips);
  }
  EXPECT_EQ(flipCount(1e6f, 0), 0) << "a flip size of 0 counts nothing instead of dividing by it";
}

// The torque is half of k with the sign turned, so 9.81 gives -4.905. A small k, a squared speed
// of 25 or no contact each bring it to 0.
TEST(AirRules, ACarOnItsSideRollsBackOnlyWhenNearlyStillAndTouching) {
  struct {
    const char* what;
    float k, speedSquared;
    bool colliding;
    float expected;
  } cases[] = {
      {"on its right side", 9.81f, 0, true, -4.905f},
      {"on its left side", -9.81f, 0, true, 4.905f},
      {"barely tilted", 0.5f, 0, true, 0},
      {"sliding", 9.81f, 25, true, 0},
      {"in the air", 9.81f, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(isNear(rollBackTorque(c.k, c.speedSquared, c.colliding, 1, 1), c.expected, 1e-4f));
  }
}

// Five times 9.81 is 49.05, so a fall at 10 m/s is still pulled and one at 50 m/s is not. The last
// two checks use a vertical speed of 0, far from that limit, so the flag alone stops the pull.
TEST(AirRules, ExtraGravityPullsUntilTheFallIsFiveTimesGravity) {
  EXPECT_TRUE(pullsDownInTheAir(false, false, -10, -9.81f));
  EXPECT_FALSE(pullsDownInTheAir(false, false, -50, -9.81f));
  EXPECT_FALSE(pullsDownInTheAir(true, false, 0, -9.81f));
  EXPECT_FALSE(pullsDownInTheAir(false, true, 0, -9.81f));
}

}  // namespace
}  // namespace airtime
