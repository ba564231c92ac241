// The tyre grip the standard controller writes on its wheels, case by case: parked and rolling tyres, sliding
// and spinning ones, the hand brake and the service brake, a launch, a bike's slide and a pull away uphill.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/math_expect.h"
#include "vehicle/tyre_friction_rules.h"

namespace airtime {
namespace {

using test::isNear;

// NaN compares unequal even to itself, so a row holding it must be recognised with std::isnan and
// never with ==.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();  // a value the row does not check

// A car's unsteered wheel rolling at 20 m/s on ground of friction 0.6 (a surface factor of 1.2).
TyreGripInputs rolling() {
  TyreGripInputs in;
  // The squared speed, the magnitude and the forward speed are separate fields that must agree,
  // 20² = 400 here. Rows that change the speed for real set them together.
  in.speedSquared = 400.0f;
  in.velMag = 20.0f;
  in.forwardSpeed = 20.0f;
  in.sideSlip = 0.05f;
  in.rpm = 600.0f;
  in.surface = 1.2f;
  return in;
}

// Each row changes the rolling wheel above, and nearly every expected value carries its surface
// factor of 1.2. Rolling straight gives 1200 sideways and 3600 forward, the figures to compare the
// other rows with.
TEST(TyreFrictionRules, GripByWhatTheWheelDoes) {
  struct {
    const char* what;
    std::function<void(TyreGripInputs&)> set;
    float sideways, forward;
  } cases[] = {
      {"parked: both curves hold hard, growing as the vehicle slows",
       [](TyreGripInputs& in) { in.speedSquared = 0.04f; in.velMag = in.forwardSpeed = 0.2f; },
       1.2f * 1000 / 0.04f, 1.2f * 10000 / 0.04f},
      {"held by the parking brake", [](TyreGripInputs& in) { in.speedSquared = 0.5f; in.stopBrake = true; },
       1.2f * 1000 / 0.5f, 1.2f * 10000 / 0.5f},
      {"rolling straight: full side grip, a free wheel's forward grip at its ceiling", [](TyreGripInputs&) {},
       1.2f * 1000, 1.2f * 3000},
      {"sliding sideways at 10 m/s keeps a hundredth", [](TyreGripInputs& in) { in.sideSlip = 10; }, 12, kAny},
      {"the hand-brake button halves the slide that counts",
       [](TyreGripInputs& in) { in.sideSlip = 1; in.handBrakeButton = in.handBrakeOn = true; }, 240, kAny},
      {"without it", [](TyreGripInputs& in) { in.sideSlip = 1; }, 120, kAny},
      {"a locked hand-brake wheel slides and holds forward hard",
       [](TyreGripInputs& in) {
         // A stopped wheel under the hand brake loses its side grip, 12 in place of 1200, but gets
         // 7200 forward, twice what the free wheel has.
         in.ebrakeWheel = in.handBrakeOn = true;
         in.rpm = 0;
         in.brakeTorque = 100;
       },
       1.2f * 100 / 10, 1.2f * 6000},
      {"beside a grounded hand-brake wheel a wheel has no forward grip",
       [](TyreGripInputs& in) { in.handBrakeOn = in.oneEBrakeGrounded = true; }, kAny, 0},
      {"under the service brake",
       [](TyreGripInputs& in) {
         // The brake torque of 70 is the divisor in the expected value, about 2057, so the braked
         // wheel holds less than the free one's 3600.
         in.brakedAgainstMotion = true;
         in.rpm = 400;
         in.brakeTorque = 70;
       },
       kAny, 1.2f * 3000 * 40 / 70},
      {"a driven wheel launching under the torque limit spins",
       [](TyreGripInputs& in) {
         // Launching cuts both grips, to 56 sideways and 2100 forward, so the wheel can spin. The
         // speed here is 5, hence the square of 25.
         in.speedSquared = 25;
         in.velMag = in.forwardSpeed = 5;
         in.driven = true;
         in.drive = 55;
         in.wheelTorque = 55;
         in.accelConstant = in.pedal = 1;
         in.motorTorque = 500;
         in.rpm = 300;
       },
       70.0f / 60 * 1.2f * 100 / 2.5f, 70.0f / 60 * 1.2f * 1500},
      {"a bike sliding faster than 10 m/s sideways",
       [](TyreGripInputs& in) {
         // The car and bike layouts are separate flags, so both have to change along with the
         // wheel count. The expected side grip is about 10.9.
         in.carLayout = false;
         in.bikeLayout = true;
         in.wheelCount = 2;
         in.sideSpeed = in.sideSlip = 11;
       },
       0.5f * 2 * 1.2f * 1000 * 0.1f / 11, kAny},
      {"pulling away uphill in gear grips harder",
       [](TyreGripInputs& in) {
         // forwardDot of 0.3 is a factor of the expected 3240, so a steeper climb grips harder.
         in.speedSquared = 1;
         in.velMag = in.forwardSpeed = 1;
         in.forwardDot = 0.3f;
         in.accelConstant = in.pedal = 0.5f;
         in.rpm = 0;
       },
       kAny, 2 * 0.3f * 3 * 1.2f * 1500},
      {"no grip, no forward friction", [](TyreGripInputs& in) { in.grip = 0; }, kAny, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TyreGripInputs in = rolling();
    c.set(in);
    TyreGrip grip = tyreGrip(in);
    if (!std::isnan(c.sideways)) {
      // The expected values run from 0 to 300000, so the tolerance grows with them; the fixed 1e-3
      // keeps it above zero when 0 is expected.
      EXPECT_TRUE(isNear(grip.sideways, c.sideways, c.sideways * 1e-4f + 1e-3f));
    }
    if (!std::isnan(c.forward)) {
      EXPECT_TRUE(isNear(grip.forward, c.forward, c.forward * 1e-4f + 1e-3f));
    }
    // Checked for both grips in every row, including a value the row leaves open, because speeds
    // and torques of 0 could otherwise turn a division into NaN unnoticed.
    EXPECT_FALSE(std::isnan(grip.sideways) || std::isnan(grip.forward));
  }
}

// The state is picked from the brakes before any grip is computed: 2 rolls freely, 1 is braked, 0
// is the hand-brake wheel itself, and -1 matches the row above where the forward grip is 0.
TEST(TyreFrictionRules, ForwardFrictionState) {
  struct {
    const char* what;
    bool handBrakeOn, ebrakeWheel, oneEBrakeGrounded;
    // The count matters under the hand brake: with the same flags a wheel of four gets 1, but a
    // one-wheeler's gets -1.
    int wheelCount;
    bool braked;
    int state;
  } cases[] = {
      {"rolling", false, false, false, 4, false, 2},
      {"under the service brake", false, false, false, 4, true, 1},
      {"a hand-brake wheel under the hand brake", true, true, false, 4, false, 0},
      {"another wheel beside a grounded hand-brake wheel", true, false, true, 4, false, -1},
      {"another wheel with the hand-brake wheels in the air", true, false, false, 4, false, 1},
      {"a one-wheeler under the hand brake", true, false, false, 1, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TyreGripInputs in = rolling();
    in.handBrakeOn = c.handBrakeOn;
    in.ebrakeWheel = c.ebrakeWheel;
    in.oneEBrakeGrounded = c.oneEBrakeGrounded;
    in.wheelCount = c.wheelCount;
    in.brakedAgainstMotion = c.braked;
    EXPECT_EQ(forwardFrictionState(in), c.state);
  }
}

}  // namespace
}  // namespace airtime
