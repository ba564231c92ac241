// The ground-driving rules one case a row: when a wheel may drive and with what torque, when it is braked
// and how hard, wheel impacts, moving ground, the parking hold, the drift torque, the steering helps and the
// downhill push.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math_expect.h"
#include "vehicle/drivetrain_rules.h"
#include "vehicle/ground_rules.h"

namespace airtime {
namespace {

using test::isNear;

// Pins size and sign apart. The size scales with 0.44 / radius, so half the radius gives twice the
// torque; the sign comes from drive and from the mirrored flag, while the pedal's sign is dropped.
TEST(GroundRules, MotorTorqueOfEachOfFourDrivenWheelsIs233AtTheReferenceRadius) {
  // wheelTorque 50, full pedal, radius 0.44, and the drive factor that 4 driven wheels share: 50 × 2/3 × 7.
  float factor = driveFactorFor(4);
  EXPECT_TRUE(isNear(motorTorque(false, 50, 1, factor, 0.44f), 233.333f, 1e-3f));
  EXPECT_TRUE(isNear(motorTorque(true, 50, 1, factor, 0.44f), -233.333f, 1e-3f)) << "a mirrored wheel";
  EXPECT_TRUE(isNear(motorTorque(false, 50, -1, factor, 0.44f), 233.333f, 1e-3f)) << "the pedal is a magnitude";
  EXPECT_TRUE(isNear(motorTorque(false, -50, 1, factor, 0.44f), -233.333f, 1e-3f)) << "drive gives the direction";
  EXPECT_TRUE(isNear(motorTorque(false, 50, 1, factor, 0.22f), 466.667f, 1e-3f)) << "a smaller wheel, more torque";
}

// The pedal scales the limit of 72, and the comparison is strict: exactly 72 is refused at full
// pedal, and half pedal lowers the limit to 36, so 37 is refused. Reverse gear allows 30 %, which
// is 21.6, hence the rows at 21 and 22.
TEST(GroundRules, WheelsDriveUnderThePedalsShareOfTheSpeedLimit) {
  struct {
    const char* what;
    int wheels;
    float speed, accel;
    int gear;
    // The gearbox mode decides the reverse rows that roll forward at 30: manual gears let the
    // motor work against the roll, automatic ones refuse. The one-wheeler is allowed even with
    // automatic gears, as it skips the reverse rule.
    bool autoShift, expected;
  } cases[] = {
      {"a car under the limit", 4, 71, 1, 1, true, true},
      {"a car at the limit", 4, 72, 1, 1, true, false},
      {"backwards counts by magnitude", 4, -71, 1, 1, true, true},
      {"half pedal, half the limit", 4, 37, 0.5f, 1, true, false},
      {"no pedal, no drive", 4, 0, 0, 1, true, false},
      {"reverse under 30 %", 4, -21, 1, -1, true, true},
      {"reverse over 30 %", 4, -22, 1, -1, true, false},
      {"manual reverse still rolling forward brakes with the motor", 4, 30, 1, -1, false, true},
      {"automatic reverse rolling forward fast does not", 4, 30, 1, -1, true, false},
      {"a bike follows the car rule", 2, 30, 1, -1, false, true},
      {"a one-wheeler has no reverse rule", 1, 30, 1, -1, true, true},
      {"a one-wheeler at the limit", 1, 72, 1, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(motorAllowed(c.wheels, c.speed, c.accel, 72, c.gear, c.autoShift), c.expected);
  }
}

// Fills in the roll, the pedal and the brake factor; the hand-brake, tipping and ignition fields
// keep their defaults until a test overrides them. The signs of the first two arguments decide
// most rows, so their order matters.
ServiceBrakeInputs braking(float rpm, float accel, float brakeConstant, bool autoShift = true) {
  ServiceBrakeInputs in;
  in.rollingRpm = rpm;
  in.accelConstant = accel;
  in.brakeConstant = brakeConstant;
  in.autoShift = autoShift;
  return in;
}

// With automatic gears, opposite signs of roll and pedal mean braking: 100 rpm with pedal -1
// brakes, -100 with -1 is reversing and does not. With manual gears a negative brake factor brakes
// in either direction of roll. The named inputs below are the exceptions to this.
TEST(GroundRules, ServiceBrakeActsWhenThePedalPointsAgainstTheRoll) {
  // The same numbers as the row at rest, which does not brake, so the tipping flag alone turns the
  // answer round.
  ServiceBrakeInputs tipping = braking(0, -1, -1);
  tipping.tipping = true;
  ServiceBrakeInputs handBrakeWheel = braking(100, -1, -1);
  handBrakeWheel.handBrakeWheel = true;
  handBrakeWheel.handBrakeActive = true;
  // Copied so that it differs from the exempt wheel in one flag: the exemption needs the hand
  // brake to be active, not just a wheel that has one.
  ServiceBrakeInputs handBrakeIdle = handBrakeWheel;
  handBrakeIdle.handBrakeActive = false;
  // Rolling back with the pedal back counts as reversing while the engine runs; with the ignition
  // off the same input has to brake.
  ServiceBrakeInputs engineOff = braking(-100, -1, -1);
  engineOff.ignition = false;
  // Ignition off outranks the hand-brake exemption, so this wheel brakes although handBrakeWheel
  // does not.
  ServiceBrakeInputs engineOffHandBrake = handBrakeWheel;
  engineOffHandBrake.ignition = false;
  struct {
    const char* what;
    ServiceBrakeInputs in;
    bool expected;
  } cases[] = {
      {"pedal back while rolling forward", braking(100, -1, -1), true},
      {"pedal back while rolling back (reversing)", braking(-100, -1, -1), false},
      {"pedal forward while rolling back", braking(-100, 1, 1), true},
      {"pedal forward while rolling forward", braking(100, 1, 1), false},
      {"at rest nothing brakes", braking(0, -1, -1), false},
      {"manual gears with a positive brake factor never brake here", braking(100, 1, 0.5f, false), false},
      {"manual gears with a negative brake value brake forward rolling", braking(100, 1, -0.5f, false), true},
      {"and backward rolling", braking(-100, 1, -0.5f, false), true},
      {"a tipping bike brakes at rest", tipping, true},
      {"a hand-brake wheel under the hand brake is left to it", handBrakeWheel, false},
      {"a hand-brake wheel otherwise brakes like any", handBrakeIdle, true},
      {"engine off with the pedal back brakes whatever the roll", engineOff, true},
      {"even a hand-brake wheel", engineOffHandBrake, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(brakedAgainstMotion(c.in), c.expected);
  }
}

TEST(GroundRules, BrakeTorques) {
  // The brake value goes in negative and the torque comes out positive. At a speed of 20 nothing
  // is added for slowness, which leaves the plain 70 that the next check builds on.
  EXPECT_FLOAT_EQ(serviceBrakeTorque(-1, 1, 20, 0.44f), 70);
  EXPECT_FLOAT_EQ(serviceBrakeTorque(-1, 1, 0, 0.44f), 80) << "slow wheels get up to 10 more";
  EXPECT_FLOAT_EQ(serviceBrakeTorque(-0.5f, 2, -5, 0.22f), 100) << "35 × 2 + 15 × 2";
  struct {
    const char* what;
    float brake, radius;
    bool car;
    float speed;
    bool grounded;
    // A car's wheel gives 75 in both directions, while a bike drops to 60 when rolling backwards.
    // Brake and radius multiply: 75 × 2 × (0.44 / 0.22) = 300. A wheel off the ground ignores that
    // scale and gets 10000.
    float expected;
  } handBrake[] = {
      {"a car's hand-brake wheel", 1, 0.44f, true, 10, true, 75},
      {"a car rolling backwards alike", 1, 0.44f, true, -10, true, 75},
      {"a bike rolling forward", 1, 0.44f, false, 10, true, 75},
      {"a bike rolling backwards holds less", 1, 0.44f, false, -10, true, 60},
      {"twice the brake on half the radius", 2, 0.22f, true, 10, true, 300},
      {"a wheel in the air locks", 1, 0.44f, true, 10, false, 10000},
  };
  for (const auto& c : handBrake) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(isNear(handBrakeTorque(c.brake, c.radius, c.car, c.speed, c.grounded), c.expected, 1e-3f));
  }
  // The hold torque follows the radius as the motor torque does: 70 × 0.44 / 0.22 = 140.
  EXPECT_FLOAT_EQ(holdBrakeTorque(1, 0.44f), 70);
  EXPECT_FLOAT_EQ(holdBrakeTorque(1, 0.22f), 140);
}

// The impact is the part of the velocity that runs against the surface normal. Rolling at 10 m/s
// along level ground has no such part and gives 0, while falling at 5 m/s gives the full 5.
TEST(GroundRules, WheelImpactIsTheSpeedIntoTheGround) {
  float rise = 45.0f * kDeg2Rad;
  Vector3 faceAhead{0, std::cos(rise), -std::sin(rise)};  // a face that rises ahead of a car driving along +z
  struct {
    const char* what;
    Vector3 velocity, normal;
    float expected;
  } cases[] = {
      {"rolling on level ground", {10, 0, 0}, Vector3::up(), 0},
      {"15 m/s into a 45° face", {0, 0, 15}, faceAhead, 15 * std::sin(rise)},
      {"dropping onto level ground", {0, -5, 0}, Vector3::up(), 5},
      {"at rest", {0, 0, 0}, Vector3::up(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The speed is passed beside the velocity and has to be its magnitude. In the row at rest
    // there is no direction of travel to measure, and the result must still be 0.
    EXPECT_TRUE(isNear(wheelImpactSpeed(c.velocity.magnitude(), c.normal, c.velocity), c.expected, 1e-4f));
  }
  // 15 × sin 45° is about 10.61, little above the 10 that the crash rule below is tested with, so
  // a small loss in the impact formula would stop this crash.
  EXPECT_GT(wheelImpactSpeed(15, faceAhead, {0, 0, 15}), 10.0f) << "crashes at the default threshold";
}

// A crash needs three things at once: an impact above the threshold, a wheel that was already
// grounded, and a previous impact no higher than the threshold. The last two keep a hard landing
// from crashing while its fall is being absorbed over several steps.
TEST(GroundRules, AWheelImpactCrashesWhenItMeetsAFaceNotWhileTheSuspensionStopsALanding) {
  struct {
    const char* what;
    // The previous step separates a new hit from a landing still going on: 10.4 after 13.3 is the
    // same fall and passes, whereas 12 after 10 is a fresh face and crashes.
    float impact, lastStepImpact;
    bool wasGrounded, crashes;
  } cases[] = {
      {"rolling on, then into a face", 11, 0.5f, true, true},
      {"rolling on, then just at the threshold", 10, 0.5f, true, false},
      {"the first grounded step of a landing", 14, 0, false, false},
      {"the second, the fall not yet stopped", 10.4f, 13.3f, true, false},
      {"a landing slowed to the threshold, then a face", 12, 10, true, true},
      {"rolling on, a soft bump", 4, 0.5f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument is the threshold of 10, and meeting it exactly does not crash, as the
    // second row shows.
    EXPECT_EQ(wheelImpactCrashes(c.impact, c.lastStepImpact, c.wasGrounded, 10), c.crashes);
  }
}

// The sign of the speed is dropped. At the threshold the volume is 0.2, and 2 m/s more brings it
// to 0.6; from there it is capped at 1, and well below the threshold it is 0 and not negative.
TEST(GroundRules, CrashSoundGrowsWithTheVerticalSpeedOverTheThreshold) {
  EXPECT_FLOAT_EQ(crashSoundVolume(10, 10), 0.2f);
  EXPECT_FLOAT_EQ(crashSoundVolume(-12, 10), 0.6f);
  EXPECT_FLOAT_EQ(crashSoundVolume(20, 10), 1.0f);
  EXPECT_FLOAT_EQ(crashSoundVolume(0, 10), 0.0f);
}

// Past the first wheel, the running value and the new ground speed are averaged. This makes the
// result depend on the order of the wheels and not a true mean: ground speeds of 0, 4 and 0 would
// give 0, then 2, then 1, where the mean is 1.33.
TEST(GroundRules, GroundVelocityIsBlendedOverTheWheels) {
  struct {
    const char* what;
    Vector3 current, ground;
    // When set, the current value must be ignored; the row with {9, 9, 9} stands for a leftover
    // that would otherwise leak into the result.
    bool first;
    Vector3 expected;
  } cases[] = {
      {"the first wheel sets it", {9, 9, 9}, {4, 0, 0}, true, {4, 0, 0}},
      {"two platforms alike average", {2, 0, 0}, {4, 0, 0}, false, {3, 0, 0}},
      {"a still first wheel halves the second's", {0, 0, 0}, {4, 0, 0}, false, {2, 0, 0}},
      {"opposite motions cancel", {2, 0, 0}, {-2, 0, 0}, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(isNear(blendGroundVelocity(c.current, c.ground, c.first), c.expected, 1e-5f));
  }
}

// The result is a latch: the caller's current state goes in and the new one comes out. The second
// and third rows differ just in holding, so letting go of the button keeps a hold that exists but
// cannot start one.
TEST(GroundRules, ParkingHoldLatchesAtRestWithTheHandBrake) {
  struct {
    const char* what;
    bool holding;
    // The squared speed is compared, which at the tested 1 m/s happens to be the same number as
    // the speed itself.
    float speedSquared, accel;
    bool ebrake;
    float normalDot;
    bool expected;
  } cases[] = {
      {"hand brake at rest", false, 0, 0, true, 1, true},
      {"stays after the button is let go", true, 0, 0, false, 1, true},
      {"never without the hand brake", false, 0, 0, false, 1, false},
      {"the pedal lets go", true, 0, 0.1f, false, 1, false},
      {"moving at 1 m/s lets go", true, 1, 0, false, 1, false},
      {"no ground normal lets go", true, 0, 0, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parkingHold(c.holding, c.speedSquared, c.accel, c.ebrake, c.normalDot), c.expected);
  }
}

// The arguments run forward speed, side speed, pedal, steer, yaw rate. The brake and the steer
// speed stay at their defaults, and the cases that need them set them afterwards.
DriftInputs drift(float forward, float side, float accel, float steer, float yaw) {
  DriftInputs in;
  in.forwardSpeed = forward;
  in.sideSpeed = side;
  in.accelConstant = accel;
  in.steerInput = steer;
  in.yawRate = yaw;
  return in;
}

// Two questions in turn: whether the torque applies at all, and how large its target is. The
// target rows do not ask the first question, so their inputs need not pass it.
TEST(GroundRules, DriftTorqueActsWhileSlidingAndTurnsHarderAgainstTheSpin) {
  struct {
    const char* what;
    DriftInputs in;
    // Sliding at 3 m/s is enough and 0.5 is not; travelling at 20 is enough and 4 is not. A pedal
    // against the travel blocks the torque at 3 m/s of slide but no longer at 6.
    bool applies;
  } when[] = {
      {"sliding 3 m/s sideways at 20 m/s with the pedal down", drift(20, 3, 1, 1, 1), true},
      {"hardly sliding", drift(20, 0.5f, 1, 1, 1), false},
      {"too slow", drift(4, 3, 1, 1, 1), false},
      {"pedal against the travel", drift(20, 3, -1, 1, 1), false},
      {"pedal against the travel but sliding fast", drift(20, 6, -1, 1, 1), true},
  };
  for (const auto& c : when) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(driftTorqueApplies(c.in, true, false), c.applies);
  }
  // This and the next check reuse the inputs of the first row, which applies, and change one flag
  // each, so the refusal can come from that flag alone.
  EXPECT_FALSE(driftTorqueApplies(drift(20, 3, 1, 1, 1), false, false)) << "steered wheels in the air";
  EXPECT_FALSE(driftTorqueApplies(drift(20, 3, 1, 1, 1), true, true)) << "crab steering";

  DriftInputs braked = drift(20, 3, 1, 1, 1);
  // The same input without the brake gives 3; a full brake adds 10 to make 13.
  braked.globalBrake = 1;
  DriftInputs quick = drift(20, 3, 1, 1, 1);
  quick.steerSpeed = 2;
  struct {
    const char* what;
    DriftInputs in;
    // With steer at 1, spinning the same way gives 3, while a yaw rate of 0 or -0.5 gives 8 and -2
    // gives 20. Travelling backwards turns the sign, to -10.
    float expected;
  } target[] = {
      {"steering with the spin", drift(20, 3, 1, 1, 1), 3},
      {"steering against a slow spin", drift(20, 3, 1, 1, -0.5f), 8},
      {"steering against a fast spin", drift(20, 3, 1, 1, -2), 20},
      {"not spinning counts as against", drift(20, 3, 1, 1, 0), 8},
      {"the brake adds a hand-brake turn", braked, 13},
      {"a quicker steer scales it", quick, 2 * (3 + 0)},
      {"sliding backwards", drift(-10, 3, -1, 1, 1), -10},
  };
  for (const auto& c : target) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(isNear(driftTorqueTarget(c.in), c.expected, 1e-4f));
  }
}

// Two separate helps: one for pulling away slowly with torque on the wheels, one for turning
// almost on the spot.
TEST(GroundRules, SteeringHelpsAtLowSpeedAndAtAStandstill) {
  struct {
    // Halving the pedal leaves a quarter of the help, 0.75 and not 1.5. The torque is a divisor,
    // so the row with torque 0 also checks that the division is avoided.
    float steer, accel, speed, torque, expected;
  } low[] = {
      {1, 1, 3, 70, 3},       // 1 × 1 × 10 × 0.3 / (70 / 70)
      {-1, 0.5f, 3, 70, -0.75f},
      {1, 1, 13, 70, 0},      // fades out at 13 m/s
      {1, 1, 3, 0, 0},        // no torque, no help
      {1, 0, 3, 70, 0},       // no pedal, no help
  };
  for (const auto& c : low) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer << " pedal " << c.accel << " speed " << c.speed);
    EXPECT_TRUE(isNear(lowSpeedSteerTorque(c.steer, c.accel, c.speed, c.torque), c.expected, 1e-5f));
  }
  struct {
    float steer, yaw, speed, accel;
    bool autoShift;
    // The sign of the steer drops out: steering -1 with the same yaw still gives -2. At a speed of
    // -40 the capped term makes 2 × 20 × 0.25 = 10 in size, not 20.
    float expected;
  } still[] = {
      {1, 2, -4, -1, true, -2},  // 1 × 2 × −1 × 4 × 0.25 × 1
      {1, 2, -4, 1, true, 0},    // automatic gears: only with the pedal back
      {1, 2, -4, 1, false, -2},  // manual gears: with the pedal down
      {-1, 2, -4, -1, true, -2},
      {1, 2, -40, -1, true, -10},  // the speed term stops at 20
  };
  for (const auto& c : still) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer << " yaw " << c.yaw << " speed " << c.speed);
    EXPECT_TRUE(isNear(standStillTurnTorque(c.steer, c.yaw, c.speed, c.accel, c.autoShift), c.expected, 1e-5f));
  }
}

// The lower bound is excluded and the upper one included: 5° gives nothing, 45° still pushes and
// 46° does not. The push also ends at 1.5 times the top speed of 72, where 108 itself is already
// out.
TEST(GroundRules, DownhillPushActsOnSlopesBetween5And45Degrees) {
  struct {
    // In range the push is gravity × sin(slope) × 0.02, so 30° gives about 0.098 and 45° about
    // 0.139.
    float slope, speed, expected;
  } cases[] = {
      {4.9f, 0, 0},   {5, 0, 0},
      {30, 0, 9.81f * 0.5f * 0.02f},
      {45, 0, 9.81f * std::sin(45 * kDeg2Rad) * 0.02f},
      {46, 0, 0},
      {30, 107.9f, 9.81f * 0.5f * 0.02f},  // under 1.5 × 72
      {30, 108, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slope << "° at " << c.speed << " m/s");
    EXPECT_TRUE(isNear(downhillPushAcceleration(c.slope, 9.81f, c.speed, 72), c.expected, 1e-5f));
  }
}

// A distance of 0 still leaves a factor of 0.3, so the sound does not vanish there.
TEST(GroundRules, SoundLevelOfAnUnfollowedVehicleFromItsDistance) {
  EXPECT_FLOAT_EQ(soundDistanceFactor(0), 0.3f);
  EXPECT_FLOAT_EQ(soundDistanceFactor(2.5f), 0.5f);
  EXPECT_FLOAT_EQ(soundDistanceFactor(20), 1.0f);
}

}  // namespace
}  // namespace airtime
