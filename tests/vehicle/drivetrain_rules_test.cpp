// The drivetrain's rules one case a row: speed limit, drive factor, steer limit, drive build-up and ceiling,
// gear bands, manual shifting, shift completion, wheel torque and the over-rev cut.
#include <gtest/gtest.h>

#include "platform/math_expect.h"
#include "vehicle/drivetrain_rules.h"

namespace airtime {
namespace {

using test::isNear;

// The 0.6 in the first row is the gear count over ten, so four gears give 60 × 0.1 × 0.4 × 20 =
// 48. Gear length multiplies the result, and a positive forced limit ignores all of it.
TEST(DrivetrainRules, SpeedLimitComesFromDriveCeilingGearsAndGearLength) {
  struct {
    float maxDrive;
    int maxGears;
    float gearLength, forceMaxSpeed, expected;
  } cases[] = {
      {60, 6, 1, 0, 72},    // the defaults: 1 × 60 × 0.1 × 0.6 × 20
      {60, 6, 2, 0, 144},   // a longer gear length stretches the limit
      {60, 4, 1, 0, 48},    // fewer gears, lower limit
      {60, 6, 1, 50, 50},   // a forced limit replaces the derived one
      {60, 6, 2, -1, 144},  // only a positive forced limit counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "maxDrive " << c.maxDrive << " gears " << c.maxGears << " length "
                                    << c.gearLength << " forced " << c.forceMaxSpeed);
    EXPECT_TRUE(isNear(speedLimit(c.maxDrive, c.maxGears, c.gearLength, c.forceMaxSpeed), c.expected, 1e-4f));
  }
}

// The raise is a tenth of the boost power: 72 × 0.03 = 2.16 for type 0, and twice that, 4.32, for
// type 2. Without a boost the type has no effect.
TEST(DrivetrainRules, BoostRaisesTheSpeedLimitAndBurstBoostsRaiseItTwiceAsMuch) {
  EXPECT_FLOAT_EQ(boostedSpeedLimit(72, false, 0.3f, 2), 72.0f);
  EXPECT_TRUE(isNear(boostedSpeedLimit(72, true, 0.3f, 0), 74.16f, 1e-4f));
  EXPECT_TRUE(isNear(boostedSpeedLimit(72, true, 0.3f, 2), 76.32f, 1e-4f));
}

// Three and four driven wheels share the same total, 3 × 8/9 = 4 × 2/3 = 8/3 of one wheel's
// torque. The factor stops falling at four wheels, so six still get 2/3 each.
TEST(DrivetrainRules, DriveFactorSharesTorqueWhenMoreThanTwoWheelsDrive) {
  struct {
    int driven;
    float expected;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 8.0f / 9.0f}, {4, 2.0f / 3.0f}, {6, 2.0f / 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.driven << " driven wheels");
    EXPECT_TRUE(isNear(driveFactorFor(c.driven), c.expected, 1e-6f));
  }
}

// Past 5 m/s the lock is divided by speed / 5, so 10 m/s gives 30 / 2 and 20 m/s gives 30 / 4. The
// divisor does not go below 1, which keeps full lock at low speed and avoids dividing by zero at
// rest.
TEST(DrivetrainRules, CarSteerLimitHalvesAt10MetresPerSecondAndKeepsFalling) {
  struct {
    float speed;
    bool crab;
    float expected;
  } cases[] = {
      {0, false, 30},    {5, false, 30},     // full lock up to 5 m/s
      {10, false, 15},   {20, false, 7.5f},  // a quarter at 20 m/s
      {-20, false, 7.5f},                    // backwards alike
      {20, true, 30},                        // crab steering keeps full lock
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.crab ? " crab" : ""));
    EXPECT_TRUE(isNear(carSteerLimit(30, c.crab, c.speed), c.expected, 1e-5f));
  }
}

// The divisor is speed times a term that starts at 1 and shrinks with steering and side speed. Its
// floor of 1 matters at rest and in a full slide, where the product would otherwise reach 0.
TEST(DrivetrainRules, OneWheelerSteerLimitOpensUpWhenSteeredOrSliding) {
  struct {
    float speed, steerInput, sideSpeed, expected;
  } cases[] = {
      {0, 0, 0, 30},    // at rest: full lock
      {20, 0, 0, 1.5f},  // 30 / (20 × 1)
      {20, 1, 0, 3},     // steering takes 0.5 off the divisor: 30 / (20 × 0.5)
      {10, 0, 5, 30},    // sliding cancels the speed term: the divisor falls to its floor of 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " steer " << c.steerInput << " side " << c.sideSpeed);
    EXPECT_TRUE(isNear(oneWheelerSteerLimit(30, c.speed, c.steerInput, c.sideSpeed), c.expected, 1e-4f));
  }
}

// Inputs for a running drivetrain with automatic shifting; cases that need the engine off, a shift
// under way or manual gears change the result. The default speed of 0 keeps the speed limit of 72
// out of play.
DriveInputs pedal(float accel, int gear, float delta, float speed = 0) {
  DriveInputs in;
  in.accel = accel;
  in.gear = gear;
  in.delta = delta;
  in.forwardSpeed = speed;
  in.maxSpeed = 72;
  in.maxDrive = 60;
  return in;
}

// The amount added is (50 - 2 × gear) × pedal × delta. Gear 6 gives 38 × 0.1 = 3.8, and gear -1
// gives 52 × 0.1 = 5.2. Half pedal in gear 1 adds 48 × 0.5 × 0.1 = 2.4 to the 10 already there.
TEST(DrivetrainRules, DriveBuildsUpWithThePedalAtAGearDependentRate) {
  struct {
    const char* what;
    DriveInputs in;
    float drive, expected;
  } cases[] = {
      {"gear 1 adds 0.48 per ms", pedal(1, 1, 0.1f), 0, 4.8f},
      {"gear 6 adds 0.38 per ms", pedal(1, 6, 0.1f), 0, 3.8f},
      {"automatic reverse adds 0.52 per ms with the pedal's sign", pedal(1, -1, 0.1f), 0, 5.2f},
      {"a negative pedal drives below 0 in any automatic gear", pedal(-1, 2, 0.1f), 0, -4.6f},
      {"half pedal, half rate", pedal(0.5f, 1, 0.1f), 10, 12.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DriveInputs in = c.in;
    in.maxDrive = 1000;  // the ceiling stays out of the way
    EXPECT_TRUE(isNear(nextDrive(c.drive, in), c.expected, 1e-4f));
  }
  DriveInputs manualReverse = pedal(1, -1, 0.1f);
  // The automatic row with the same pedal, gear and delta gives +5.2, so this flag alone turns the
  // sign.
  manualReverse.autoShift = false;
  manualReverse.maxDrive = 1000;
  EXPECT_TRUE(isNear(nextDrive(0, manualReverse), -5.2f, 1e-4f)) << "manual reverse gives the negative sign";
}

// A drive of 30 in gear 1 lies below the ceiling's threshold of 60 - 10 = 50, so the ceiling
// cannot hide a change. With delta 10 any build-up would add hundreds, which makes an unchanged 30
// clear proof that nothing was added.
TEST(DrivetrainRules, DriveStopsGrowingAtTheLimitAndIsResetWhenThePedalIsLetGo) {
  DriveInputs atLimit = pedal(1, 1, 10, 72);
  EXPECT_FLOAT_EQ(nextDrive(30, atLimit), 30) << "at the speed limit nothing is added";
  DriveInputs halfPedal = pedal(0.5f, 1, 10, 36);
  EXPECT_FLOAT_EQ(nextDrive(30, halfPedal), 30) << "half pedal limits at half the speed";
  // The tiny delta adds just 52 × 0.01 = 0.52, enough to tell growth from none at the same speed
  // of 72 that stops gear 1.
  DriveInputs reverse = pedal(1, -1, 0.01f, 72);
  EXPECT_GT(nextDrive(30, reverse), 30) << "reverse gear is exempt from the speed test";
  DriveInputs shifting = pedal(1, 1, 10);
  shifting.shifting = true;
  EXPECT_FLOAT_EQ(nextDrive(30, shifting), 30) << "no build-up while shifting";
  DriveInputs engineOff = pedal(1, 1, 10);
  engineOff.engineOn = false;
  EXPECT_FLOAT_EQ(nextDrive(30, engineOff), 30) << "no build-up with the engine off";
  EXPECT_FLOAT_EQ(nextDrive(30, pedal(0, 1, 10)), 0) << "pedal released";
  // The reset comes before the engine matters: the same inputs kept 30 with the pedal down.
  engineOff.accel = 0;
  EXPECT_FLOAT_EQ(nextDrive(30, engineOff), 0) << "pedal released with the engine off";
}

// Two numbers are in play: the ceiling acts once the drive passes maxDrive - 10 × gear, and then
// sets it to maxDrive - 5 × gear. In gear 3 that is 30 and 45, so a drive of 35 is lifted to 45
// while 29 is left alone. Most rows run at the speed limit of 72, so no build-up mixes into the
// result.
TEST(DrivetrainRules, DriveCeilingTestsTenPerGearAndClampsToFivePerGear) {
  struct {
    const char* what;
    DriveInputs in;
    float drive, expected;
  } cases[] = {
      {"a full pedal in gear 1 at 60 fps reaches the ceiling in one frame (800 added)", pedal(1, 1, 16.67f), 0, 55},
      {"gear 3 clamps a drive above 30 to 45", pedal(1, 3, 0.01f, 72), 35, 45},
      {"a clamped drive stays clamped", pedal(1, 1, 0.01f, 72), 55, 55},
      {"negative drive clamps to the negative ceiling", pedal(1, 3, 0.01f, 72), -35, -45},
      {"under the threshold nothing changes", pedal(1, 3, 0.01f, 72), 29, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(isNear(nextDrive(c.drive, c.in), c.expected, 1e-3f));
  }
  DriveInputs low = pedal(1, 3, 0.01f, 72);
  // Here the threshold is 20 - 30 = -10, so a drive of 10 is already past it.
  low.maxDrive = 20;
  EXPECT_FLOAT_EQ(nextDrive(10, low), 5) << "a ceiling below 10 per gear clamps to |20 - 15|";
  DriveInputs off = pedal(1, 1, 0.01f, 72);
  // With the engine on, 59 would pass the gear 1 threshold of 50 and become 55.
  off.engineOn = false;
  EXPECT_FLOAT_EQ(nextDrive(59, off), 59) << "the ceiling holds only with the engine on";
}

// Each call covers delta / 100 × steerSpeed of the way to the target: 0.1667 × 10 = 1.667 in the
// first row. A delta of 200 would be twice the way and is capped at all of it. The limit rows
// start on their target, so that only the clamp can move them. Spawn time is tested as below 50,
// so 50 itself is free.
TEST(DrivetrainRules, SteerFollowsItsTargetInsideTheLimitAndIsHeldStraightJustAfterSpawn) {
  struct {
    const char* what;
    float steer, target, steerSpeed, delta, limit, spawnTime, expected;
  } cases[] = {
      {"follows a sixth of the way in a 60 fps frame", 0, 10, 1, 16.67f, 30, 60, 1.667f},
      {"a rate above 1 jumps to the target", 0, 10, 1, 200, 30, 60, 10},
      {"held inside the limit", 20, 20, 1, 10, 7.5f, 60, 7.5f},
      {"held inside the limit on the other side", -20, -20, 1, 10, 7.5f, 60, -7.5f},
      {"straight during the first 50 fixedDelta units", 10, 30, 1, 10, 30, 49.9f, 0},
      {"free once 50 units have passed", 10, 10, 1, 10, 30, 50, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(isNear(nextSteer(c.steer, c.target, c.steerSpeed, c.delta, c.limit, c.spawnTime), c.expected, 1e-3f));
  }
}

// A shift under way gets timer 7, which differs from the 20 of a new shift, so a restart would be
// noticed.
Gearbox inGear(int gear, bool shifting = false) {
  Gearbox box;
  box.gear = gear;
  box.shifting = shifting;
  if (shifting) {
    box.shiftDir = 1;
    box.shiftTimer = 7;
  }
  return box;
}

TEST(DrivetrainRules, AutomaticGearsShiftAtTheBandsOfTheSpeedLimit) {
  struct {
    const char* what;
    Gearbox box;
    float speed, accelInput, brakeInput;
    bool grounded;
    int expectedDir;  // 0: no shift starts
  } cases[] = {
      {"gear 1 holds at 12 m/s", inGear(1), 12.0f, 1, 0, true, 0},
      {"gear 1 shifts up once ceil(speed) exceeds 12", inGear(1), 12.01f, 1, 0, true, 1},
      {"gear 2 holds at 24 m/s", inGear(2), 24.0f, 1, 0, true, 0},
      {"gear 2 shifts up above 24", inGear(2), 24.5f, 1, 0, true, 1},
      {"no up-shift with a driven wheel in the air", inGear(1), 13, 1, 0, false, 0},
      {"no up-shift past the top gear", inGear(6), 80, 1, 0, true, 0},
      {"gear 3 holds at 24 m/s", inGear(3), 24.0f, 1, 0, true, 0},
      {"gear 3 shifts down once floor(speed) falls below 24", inGear(3), 23.9f, 1, 0, true, -1},
      {"gear 3 at a standstill drops a gear", inGear(3), 0, 0, 0, true, -1},
      {"gear 1 braking below 2 m/s shifts towards reverse", inGear(1), 1.5f, -1, -1, true, -1},
      {"gear 1 braking at 3 m/s holds", inGear(1), 3, -1, -1, true, 0},
      {"gear 1 rolling with the pedal up holds", inGear(1), 5, 1, 0, true, 0},
      {"reverse with the pedal forward while rolling back shifts up", inGear(-1), -0.5f, 1, 0, true, 1},
      {"reverse with the pedal back holds", inGear(-1), -3, -1, -1, true, 0},
      {"a running shift is left alone", inGear(1, true), 30, 1, 0, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the checks below compare the shifted box with the row's starting state.
    Gearbox box = c.box;
    AutoShiftInputs in;
    in.forwardSpeed = c.speed;
    in.accelInput = c.accelInput;
    in.brakeInput = c.brakeInput;
    in.allDrivenGrounded = c.grounded;
    in.maxSpeed = 72;
    autoShiftGears(box, in);
    // autoShiftGears just starts a shift by setting direction, flag and timer; completeShift moves
    // the gear later.
    EXPECT_EQ(box.gear, c.box.gear) << "the gear changes only when the shift completes";
    EXPECT_EQ(box.shiftDir, c.expectedDir);
    EXPECT_EQ(box.shifting, c.expectedDir != 0);
    // Three outcomes: a running shift keeps its 7, a new one gets 20, and a box that does not
    // shift stays at 0.
    float expectedTimer = c.box.shifting ? 7.0f : (c.expectedDir != 0 ? 20.0f : 0.0f);
    EXPECT_FLOAT_EQ(box.shiftTimer, expectedTimer) << "a new shift runs 20 units; a running one keeps its time";
  }
}

// Adding the direction to gear 1 or -1 can land on 0, and the step then goes on to the next gear:
// 1 - 1 becomes -1. The result is held between reverse and the top gear.
TEST(DrivetrainRules, CompletedShiftsSkipNeutralAndStayInsideTheGears) {
  struct {
    const char* what;
    int gear, dir, expected;
  } cases[] = {
      {"up from 1", 1, 1, 2},   {"down from 3", 3, -1, 2},    {"down from 1 skips neutral", 1, -1, -1},
      {"up from reverse skips neutral", -1, 1, 1}, {"up from the top gear stays", 6, 1, 6},
      {"down from reverse stays", -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fields are gear, shifting, direction and time left; a time of 0 means the shift is due.
    // The flag, direction and timer are cleared even where the gear cannot move, as with 6 going
    // up.
    Gearbox box{c.gear, true, c.dir, 0};
    completeShift(box, 6);
    EXPECT_EQ(box.gear, c.expected);
    EXPECT_FALSE(box.shifting);
    EXPECT_EQ(box.shiftDir, 0);
    EXPECT_FLOAT_EQ(box.shiftTimer, 0);
  }
  Gearbox running{2, true, 1, 0.5f};
  completeShift(running, 6);
  EXPECT_EQ(running.gear, 2) << "a shift with time left runs on";
  EXPECT_TRUE(running.shifting);
}

// A press starts a shift that completeShift finishes once the timer is 0. Setting the timer by
// hand takes the place of time passing, since neither function called here counts it down.
TEST(DrivetrainRules, ManualShiftingFromTheButtons) {
  Gearbox box = inGear(1);
  manualShiftGears(box, false, true, 6, 20);
  EXPECT_EQ(box.gear, 1);
  EXPECT_EQ(box.shiftDir, -1);
  box.shiftTimer = 0;
  completeShift(box, 6);
  EXPECT_EQ(box.gear, -1) << "down from gear 1 completes in reverse";

  box = inGear(1);
  manualShiftGears(box, true, false, 6, 20);
  // A time other than 20 makes the restart visible after the second press.
  box.shiftTimer = 5;
  manualShiftGears(box, true, false, 6, 20);
  EXPECT_EQ(box.gear, 2) << "a second press during the shift changes the gear at once";
  EXPECT_FLOAT_EQ(box.shiftTimer, 20) << "and starts the shift over";
  box.shiftTimer = 0;
  // The restarted shift still has its own gear to give, so two presses take the box from 1 to 3 in
  // total.
  completeShift(box, 6);
  EXPECT_EQ(box.gear, 3);

  box = inGear(1);
  manualShiftGears(box, false, true, 6, 20);
  // The second press applies the pending step directly, 1 - 1 = 0, without the skip over neutral
  // that completeShift makes.
  manualShiftGears(box, false, true, 6, 20);
  EXPECT_EQ(box.gear, 0) << "only a quick double press reaches neutral";

  Gearbox top = inGear(6);
  manualShiftGears(top, true, false, 6, 20);
  EXPECT_FALSE(top.shifting) << "no shift up from the top gear";
  Gearbox reverse = inGear(-1);
  manualShiftGears(reverse, false, true, 6, 20);
  EXPECT_FALSE(reverse.shifting) << "no shift down from reverse";
}

// During an automatic shift the drive is ignored: 0.6 × 60 = 36 although the drive is 55. The
// boost adds a share of the gear's ceiling, not of the drive. The last check tells them apart: a
// drive of 20 gains 0.3 × 15 = 4.5, where a share of the drive would be 6.
TEST(DrivetrainRules, WheelTorqueDuringShiftsAndWhileBoosting) {
  EXPECT_FLOAT_EQ(wheelTorqueFor(55, inGear(1, true), true, 60, false, 0.3f), 36) << "60 % of the ceiling";
  EXPECT_FLOAT_EQ(wheelTorqueFor(55, inGear(1, true), false, 60, false, 0.3f), 0) << "manual shifts cut the torque";
  EXPECT_FLOAT_EQ(wheelTorqueFor(55, inGear(1), true, 60, false, 0.3f), 55);
  EXPECT_TRUE(isNear(wheelTorqueFor(55, inGear(1), true, 60, true, 0.3f), 71.5f, 1e-4f)) << "55 + 0.3 × 55";
  EXPECT_TRUE(isNear(wheelTorqueFor(20, inGear(3), true, 30, true, 0.3f), 24.5f, 1e-4f)) << "20 + 0.3 × |30 - 15|";
}

// The cut comes when the product in the row comments passes 1. Its second factor is the speed over
// the gear's band of 12 m/s: 11 / 12 = 0.917 stays under, 20 / 12 = 1.667 goes over. Neutral cuts
// on forward rolling alone, and the top gear is exempt even at 200 m/s, where no higher gear could
// help.
TEST(DrivetrainRules, OverRevCutsTheDriveWhenTheGearIsTooLowForTheSpeed) {
  struct {
    const char* what;
    float drive, speed;
    int gear;
    bool expected;
  } cases[] = {
      {"gear 1 inside its band", 55, 11, 1, false},   // 1.084 × 0.917 = 0.99
      {"gear 1 at 20 m/s", 55, 20, 1, true},          // 1.152 × 1.667 = 1.92
      {"neutral rolling forward", 10, 1, 0, true},
      {"neutral at rest", 0, 0, 0, false},
      {"neutral rolling back", 10, -1, 0, false},
      {"never in the top gear", 55, 200, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixed arguments are the drive ceiling 60, the speed limit 72 and six gears, the same
    // setup as the shifting cases, so the bands agree.
    EXPECT_EQ(overRevs(c.drive, c.speed, c.gear, 60, 72, 6), c.expected);
  }
}

}  // namespace
}  // namespace airtime
