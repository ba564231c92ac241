// The visible wheel's physics step on a real car: the spin it shows, its steering, and when it skids.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math_expect.h"
#include "platform/mathf.h"
#include "wheels/wheel_fixture.h"
#include "wheels/wheel_rules.h"

namespace airtime {
namespace {

using test::isNear;

class WheelPhysicsStep : public WheelTest {};

constexpr float kFollowsRpm = 1e9f;  // a target row: the rpm's own spin target

// The spin loses the share min(1, 0.5 × fixedDelta) per step. From 10, a delta of 1 leaves 5 and
// 0.5 leaves 7.5; a delta of 3 would overshoot to -5 without the limit and leaves 0 with it.
TEST_F(WheelPhysicsStep, AStillWheelSpinsDownByHalfAStepUnitEachStep) {
  struct {
    float fixedDelta, spinAfter;
  } cases[] = {{1.0f, 5.0f}, {0.5f, 7.5f}, {3.0f, 0.0f}};  // at most the whole way
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixedDelta " << c.fixedDelta);
    engine_.reset();
    TestVehicle v = quietCar();
    runSeconds(1.0);
    CarWheelScript& wheel = *v.visuals[0];
    // The spin target is 0 only for a wheel that is practically still, so the settled car must
    // really be at rest.
    ASSERT_LE(std::fabs(v.wheels[0]->rpm()), 1.0f);
    hub().fixedDelta = c.fixedDelta;
    wheel.wheelRot = 10;
    Quaternion before = wheel.node().localRotation();
    step();
    EXPECT_FLOAT_EQ(wheel.wheelLerp, 0);
    EXPECT_TRUE(isNear(wheel.wheelRot, c.spinAfter, 1e-5f));
    // The node turns about its axle by the new rate for the step's length.
    EXPECT_TRUE(isNear(angle(before, wheel.node().localRotation()), c.fixedDelta * c.spinAfter, 1e-2f));
  }
}

// The cases fix an order of precedence. The hand brake wins everywhere, even in water, with target
// 0 at the normal rate 0.5. Next, water without drive, meaning no throttle or no ignition, gives
// target 0 at the slow rate 0.01. Otherwise an airborne driven wheel takes accelConstant and a
// rolling one its rpm.
TEST_F(WheelPhysicsStep, SpinTargetOnTheGroundInTheAirAndInWater) {
  struct {
    const char* what;
    bool airborne, inWater, handBrake;
    float accelInput;
    bool ignition;
    float target, rate;
  } cases[] = {
      {"a rolling wheel off the hand brake follows its rpm", false, false, false, 1, true, kFollowsRpm, 0.5f},
      {"a held hand-brake wheel rolling on the ground", false, false, true, 1, true, 0, 0.5f},
      {"a held hand-brake wheel in the air", true, false, true, 1, true, 0, 0.5f},
      {"a held hand-brake wheel in water", true, true, true, 1, true, 0, 0.5f},
      {"a driven wheel in the air takes the throttle", true, false, false, 1, true, 0.8f, 0.5f},
      {"in water without throttle it spins down", true, true, false, 0, true, 0, 0.01f},
      {"in water with throttle and engine it keeps its air spin", true, true, false, 1, true, 0.8f, 0.5f},
      {"in water with the engine off it spins down", true, true, false, 1, false, 0, 0.01f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = quietCar(!c.airborne, {0, c.airborne ? 20.0f : 0.5f, 0});
    if (!c.airborne) {
      runSeconds(1.0);
      // At 5 m/s a wheel of radius 0.34 m turns at about 140 rpm, which clears the 100 rpm
      // asserted below once the short run has brought the wheels up to speed.
      v.body->setVelocity({0, 0, 5});
      runSeconds(0.1);
    }
    VehicleParent& car = *v.controller;
    car.ebrakeButton = c.handBrake;
    car.accelConstant = 0.8f;
    car.accelInput = c.accelInput;
    car.ignition = c.ignition;
    car.inWater = c.inWater;
    CarWheelScript& rear = *v.visuals[2];  // driven, on the hand brake
    step();
    // An exact comparison is fine here, since the marker is copied from the table and never
    // calculated with.
    if (c.target == kFollowsRpm) {
      ASSERT_GT(std::fabs(v.wheels[2]->rpm()), 100.0f);
      EXPECT_NE(rear.wheelLerp, 0.0f);
      // The rpm is read after the step, when it may have moved slightly from the value the wheel
      // used, hence the wide tolerance.
      EXPECT_TRUE(isNear(rear.wheelLerp, rpmSpinTarget(v.wheels[2]->rpm(), 1.0f), 0.05f));
    } else {
      EXPECT_FLOAT_EQ(rear.wheelLerp, c.target);
    }
    EXPECT_FLOAT_EQ(rear.wheelLerpAmount, c.rate);
  }
}

// With manual gears, reverse flips the throttle's sign, so 0.8 in gear -1 becomes -0.8. Neutral
// and forward gears keep the sign, including that of a negative throttle: -0.6 in third stays
// -0.6.
TEST_F(WheelPhysicsStep, AirborneDrivenWheelTakesTheThrottleWithTheGearsSign) {
  struct {
    bool autoShift;
    int gear;
    float accelConstant, target;
  } cases[] = {
      {true, -1, 0.8f, 0.8f},   // automatic gears: the throttle as it is
      {false, -1, 0.8f, -0.8f},
      {false, 0, 0.8f, 0.8f},   // neutral counts as forward
      {false, 3, -0.6f, -0.6f},
      {true, 1, 0.0f, 0.0f},    // no larger than the still wheel's target: stays 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "autoShift " << c.autoShift << " gear " << c.gear);
    engine_.reset();
    TestVehicle v = quietCar(false, {0, 20, 0});
    v.controller->autoShift = c.autoShift;
    v.controller->gear = c.gear;
    v.controller->accelConstant = c.accelConstant;
    step();
    EXPECT_FLOAT_EQ(v.visuals[2]->wheelLerp, c.target);
    EXPECT_FLOAT_EQ(v.visuals[0]->wheelLerp, c.target) << "the front wheels drive too";
  }
}

// Above the threshold the skid is a tenth of the brake torque, at most 10: 80 gives 8, and 1000
// would give 100 but is held at 10. The threshold is strict, so 70 gives none.
TEST_F(WheelPhysicsStep, BrakeTorqueSkidsOnlyWithThreeWheelsOrMore) {
  struct {
    int wheels;
    float brakeTorque, speed, forwardSkid;
  } cases[] = {
      {2, 1000, 5, 0},
      {3, 1000, 5, 10},   // capped at 10
      {4, 80, 5, 8},
      {4, 70, 5, 0},      // not above the vehicle's brake × 70
      {4, 1000, 0.4f, 0}, // too slow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wheels << " wheels, brake torque " << c.brakeTorque);
    engine_.reset();
    std::vector<WheelLayout> layout;
    for (int i = 0; i < c.wheels; ++i) layout.push_back({{0, 0, 1.0f - static_cast<float>(i)}, false});
    TestVehicle v = vehicle(layout, {0, 20, 0});
    // With the controller off, nothing overwrites the brake torque the test writes by hand.
    v.controller->setEnabled(false);
    v.body->setUseGravity(false);
    v.body->setVelocity({0, 0, c.speed});
    runSeconds(0.01);
    v.wheels[0]->brakeTorque = c.brakeTorque;
    // The velocity is set again so that the measured step starts at exactly this speed, whatever
    // the first step did to it.
    v.body->setVelocity({0, 0, c.speed});
    step();
    EXPECT_FLOAT_EQ(v.visuals[0]->forwardSkid, c.forwardSkid);
  }
}

// The hand brake skids the rear wheel by the absolute speed, at most 10: 14 gives 10, -3 gives 3
// and 0.005 counts as standing. The front wheel is not on the hand brake and stays at 0. Vehicle
// slip replaces that value instead of adding to it, on all driven wheels, so both read 2.5.
TEST_F(WheelPhysicsStep, HandBrakeAndWheelSpinSetTheLongitudinalSkid) {
  struct {
    const char* what;
    bool handBrake;
    float forwardSpeed, vehicleSlip, rearSkid, frontSkid;
  } cases[] = {
      {"the hand brake at speed", true, 14, 0, 10, 0},
      {"the hand brake slowly", true, -3, 0, 3, 0},
      {"the hand brake standing", true, 0.005f, 0, 0, 0},
      {"wheel spin overrides the hand brake on driven wheels", true, 14, 2.5f, 2.5f, 2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = quietCar();
    runSeconds(1.0);
    v.controller->ebrakeButton = c.handBrake;
    v.controller->forwardSpeed = c.forwardSpeed;
    v.controller->slip = c.vehicleSlip;
    step();
    EXPECT_FLOAT_EQ(v.visuals[2]->forwardSkid, c.rearSkid);
    EXPECT_FLOAT_EQ(v.visuals[0]->forwardSkid, c.frontSkid);
  }
}

TEST_F(WheelPhysicsStep, OnlyAGroundedWheelWithAScreechSkids) {
  struct {
    const char* what;
    bool screech, onGround, skidding;
  } cases[] = {
      {"grounded with a screech", true, true, true},
      {"grounded without one", false, true, false},
      {"in the air with one", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = quietCar(c.onGround, {0, c.onGround ? 0.5f : 20.0f, 0});
    CarWheelScript& wheel = *v.visuals[2];
    AudioSource* screech = c.screech ? &sound(wheel.node(), "Screech") : nullptr;
    wheel.screech = screech;
    runSeconds(1.0);
    v.controller->slip = 5;  // wheel spin: the slip heads for 0.25
    runSeconds(0.2);
    // The slip must build up in all three cases, so that a wheel which does not skid is held back
    // by the missing screech or ground and not by a lack of slip.
    EXPECT_GT(wheel.slip, 0.01f);
    EXPECT_EQ(wheel.doesSkid, c.screech);
    EXPECT_EQ(wheel.skidding, c.skidding);
    if (screech) {
      EXPECT_EQ(screech->enabled(), c.onGround) << "the gate enables the screech only on the ground";
    }
    EXPECT_EQ(wheel.airTime > 0, !c.onGround);
  }
}

TEST_F(WheelPhysicsStep, SlipFollowsItsTargetAndDecaysWithoutOne) {
  TestVehicle v = quietCar();
  CarWheelScript& wheel = *v.visuals[2];
  runSeconds(1.0);
  v.controller->slip = 4;  // target 4 × 0.05 = 0.2 with no sideways slip
  step();
  EXPECT_TRUE(isNear(wheel.slip, 0.02f, 1e-3f)) << "a tenth of the way per step unit";
  v.controller->slip = 0;
  float before = wheel.slip;
  // With no target left the slip loses a tenth per step unit, for example from 0.02 to 0.018.
  step();
  EXPECT_TRUE(isNear(wheel.slip, before * 0.9f, 1e-3f));
}

// The wheel's world yaw is 270° and its parent's 180°, so the offset is 90°. No frame is run: the
// value is taken when the component is added, so both rotations must be set before that.
TEST_F(WheelPhysicsStep, SteerDeltaIsTheYawAgainstTheParentAtCreation) {
  Node& parent = world().createNode("Mount");
  parent.setLocalEulerAngles({0, 180, 0});
  Node& visible = parent.addChild("Wheel");
  visible.setLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(isNear(visible.addComponent<CarWheelScript>().steerDelta, 90.0f, 1e-3f));
}

// The yaw is the steer angle plus steerDelta, or minus it when inverted. With 20 and -90 that is
// -70, read as 290, or 110 when inverted. A spawnTime of exactly 50 still holds the wheel frozen.
TEST_F(WheelPhysicsStep, VisualSteeringWaitsForTheSpawnTimeAndKeepsTheYawOffset) {
  struct {
    float spawnTime;
    bool invert;
    float steerDelta, yaw;
  } cases[] = {
      {50, false, 0, 0},        // frozen until above 50
      {50.5f, false, 0, 20},
      {51, false, -90, 290},    // 20 - 90
      {51, true, -90, 110},     // mirrored: 20 + 90
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "spawnTime " << c.spawnTime << " invert " << c.invert);
    engine_.reset();
    TestVehicle v = quietCar();
    runSeconds(1.0);
    CarWheelScript& front = *v.visuals[0];
    front.steerDelta = c.steerDelta;
    v.roles[0]->invert = c.invert;
    v.controller->spawnTime = c.spawnTime;
    v.wheels[0]->steerAngle = 20;
    // The rotation is cleared after settling, so in the frozen case a yaw of 0 means the step left
    // the wheel alone and nothing remains from earlier frames.
    front.node().setLocalRotation(Quaternion::identity());
    step();
    EXPECT_TRUE(isNear(front.node().localEulerAngles().y, c.yaw, 1e-2f));
  }
}

}  // namespace
}  // namespace airtime
