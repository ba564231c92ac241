// One wheel's suspension, tyre and spin, step by step, with the body's share moving under the wheel's forces as
// the physics world would move it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/wheel_model.h"
#include "platform/math_expect.h"

namespace airtime {
namespace {

using test::isNear;

constexpr float kStep = 0.01f;
constexpr float kGravity = 9.81f;

WheelSpec carWheel() {
  WheelSpec wheel;
  wheel.radius = 0.34f;
  wheel.mass = 20.0f;
  wheel.dampingRate = 0.0f;  // so that momentum and torque add up exactly; the airborne test covers damping
  wheel.forwardFriction = {0.4f, 6000.0f, 0.8f, 3000.0f, 1.0f};
  wheel.sidewaysFriction = {0.2f, 6000.0f, 0.5f, 4500.0f, 1.0f};
  return wheel;
}

// A quarter of a car riding on one wheel over flat ground or a slope.
struct Patch {
  WheelSpec wheel = carWheel();
  float massShare = 300.0f;
  // The patch mass the wheel is told; a car's rotation makes the real one smaller, so the body errs low.
  float toldMass = 300.0f;
  float spin = 0.0f;  // rad/s
  float forwardSpeed = 0.0f;
  float sidewaysSpeed = 0.0f;
  // Gravity along the ground, m/s² forward and sideways.
  float forwardGravity = 0.0f;
  float sidewaysGravity = 0.0f;
  float travelled = 0.0f;  // m, forward and sideways together
  TyreStep last;

  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      PatchMotion motion{forwardSpeed, sidewaysSpeed, massShare * forwardGravity, massShare * sidewaysGravity,
                         toldMass, toldMass};
      last = stepGroundedWheel(wheel, spin, motion, kStep);
      spin = last.angularVelocity;
      forwardSpeed += (last.forwardForce / massShare + forwardGravity) * kStep;
      sidewaysSpeed += (last.sidewaysForce / massShare + sidewaysGravity) * kStep;
      travelled += std::hypot(forwardSpeed, sidewaysSpeed) * kStep;
    }
  }
};

TEST(SuspensionForce, SpringsFromTheRestPointDampsAndNeverPulls) {
  const JointSpring spring{35000.0f, 4500.0f, 0.5f};
  struct Case {
    const char* name;
    float compression;  // m of a 0.3 m travel; the rest point is at 0.15 m
    float speed;
    float force;
  };
  const Case cases[] = {
      {"at the rest point, still", 0.15f, 0.0f, 0.0f},
      {"pushed in past the rest point", 0.25f, 0.0f, 3500.0f},
      {"fully in", 0.3f, 0.0f, 5250.0f},
      {"compressing", 0.25f, 0.2f, 3500.0f + 900.0f},
      {"rebounding", 0.25f, -0.2f, 3500.0f - 900.0f},
      {"out past the rest point: no pull", 0.05f, 0.0f, 0.0f},
      {"rebounding fast: no pull", 0.2f, -1.0f, 0.0f},
      {"compressing fast below the rest point", 0.1f, 1.0f, 4500.0f - 1750.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(isNear(suspensionForce(spring, 0.3f, c.compression, c.speed), c.force, 0.1f));
  }
}

TEST(AirborneWheel, MotorSpinsItUpBrakeStopsItWithoutTurningItBackDampingSlowsIt) {
  struct Case {
    const char* name;
    float motor;
    float brake;
    float damping;
    float spin;
    float spinAfter;
  };
  const float inertia = carWheel().inertia();  // 1.156 kg·m²
  const Case cases[] = {
      {"motor", 200.0f, 0.0f, 0.0f, 0.0f, 200.0f * kStep / inertia},
      {"reverse motor", -200.0f, 0.0f, 0.0f, 0.0f, -200.0f * kStep / inertia},
      {"brake slows", 0.0f, 100.0f, 0.0f, 10.0f, 10.0f - 100.0f * kStep / inertia},
      {"brake slows backwards spin", 0.0f, 100.0f, 0.0f, -10.0f, -10.0f + 100.0f * kStep / inertia},
      {"brake more than enough stops", 0.0f, 5000.0f, 0.0f, 10.0f, 0.0f},
      {"brake holds a still wheel", 0.0f, 5000.0f, 0.0f, 0.0f, 0.0f},
      {"negative brake does nothing", 0.0f, -100.0f, 0.0f, 10.0f, 10.0f},
      {"damping", 0.0f, 0.0f, 11.56f, 10.0f, 10.0f / 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelSpec wheel = carWheel();
    wheel.motorTorque = c.motor;
    wheel.brakeTorque = c.brake;
    wheel.dampingRate = c.damping;
    EXPECT_TRUE(isNear(stepAirborneWheel(wheel, c.spin, kStep), c.spinAfter, 1e-4f));
  }
}

TEST(GroundedWheel, FreeWheelTakesUpTheGroundSpeedAndKeepsMomentum) {
  Patch patch;
  patch.forwardSpeed = 10.0f;
  patch.run(5);
  float r = patch.wheel.radius;
  // The body's share and the wheel's spin share the momentum the share had: m v0 = m v + (I / r²) (ω r).
  float speed = 300.0f * 10.0f / (300.0f + patch.wheel.inertia() / (r * r));
  EXPECT_TRUE(isNear(patch.forwardSpeed, speed, 1e-3f));
  EXPECT_TRUE(isNear(patch.spin * r, patch.forwardSpeed, 1e-3f));
  EXPECT_TRUE(isNear(rpmFromAngularVelocity(patch.spin), patch.forwardSpeed / (2.0f * kPi * r) * 60.0f, 0.05f));
  EXPECT_TRUE(isNear(patch.last.forwardSlip, 0.0f, 1e-3f));
}

TEST(GroundedWheel, MotorAndBrakeWithinGripMoveWheelAndBodyTogether) {
  struct Case {
    const char* name;
    float motor;
    float brake;
    float speed;
  };
  const Case cases[] = {
      {"motor from rest", 300.0f, 0.0f, 0.0f},
      {"reverse motor from rest", -300.0f, 0.0f, 0.0f},
      {"brake while rolling forward", 0.0f, 500.0f, 20.0f},
      {"brake while rolling backward", 0.0f, 500.0f, -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Patch patch;
    patch.wheel.motorTorque = c.motor;
    patch.wheel.brakeTorque = c.brake;
    patch.forwardSpeed = c.speed;
    patch.spin = c.speed / patch.wheel.radius;
    patch.run(100);
    // The torque at the patch moves the share and the wheel's inertia as one: a = (T / r) / (m + I / r²).
    float r = patch.wheel.radius;
    float torque = c.motor - sign(c.speed) * c.brake;
    float acceleration = torque / r / (300.0f + patch.wheel.inertia() / (r * r));
    EXPECT_TRUE(isNear(patch.forwardSpeed, c.speed + acceleration * 1.0f, 0.01f));
    EXPECT_TRUE(isNear(patch.spin * r, patch.forwardSpeed, 0.01f)) << "the tyre grips, it does not slip";
  }
}

TEST(GroundedWheel, TorqueBeyondGripSpinsTheWheelUpAndTheTyreSlides) {
  Patch patch;
  patch.wheel.motorTorque = 4000.0f;  // 11800 N at the patch against a peak of 6000 N
  patch.run(100);
  EXPECT_GT(patch.last.forwardSlip, 0.8f) << "past the asymptote";
  EXPECT_TRUE(isNear(patch.last.forwardForce, 3000.0f, 1.0f)) << "the curve's asymptote";
  EXPECT_LT(patch.forwardSpeed, 3000.0f / 300.0f * 1.0f + 0.2f);
}

TEST(GroundedWheel, LockedWheelSlidesToAStopWithoutEverTurning) {
  Patch patch;
  patch.wheel.brakeTorque = 10000.0f;
  patch.forwardSpeed = 20.0f;
  patch.spin = 20.0f / patch.wheel.radius;
  float previous = patch.forwardSpeed;
  int lockedSteps = 0;
  for (int i = 0; i < 300; ++i) {
    patch.run(1);
    if (i > 2) {
      EXPECT_EQ(patch.spin, 0.0f) << "step " << i;
      lockedSteps += patch.spin == 0.0f;
    }
    EXPECT_LE(patch.forwardSpeed, previous) << "step " << i;
    EXPECT_GE(patch.forwardSpeed, 0.0f) << "step " << i;
    previous = patch.forwardSpeed;
  }
  EXPECT_EQ(lockedSteps, 297);
  EXPECT_EQ(patch.forwardSpeed, 0.0f);
  // Sliding at the asymptote's force, 10 m/s² for this share, the share stops from 20 m/s in about 2 s.
  EXPECT_TRUE(isNear(patch.travelled, 20.0f * 20.0f / (2.0f * 10.0f), 1.5f));
}

TEST(GroundedWheel, HoldsStillOnASlopeWhenBrakedOrAcrossIt) {
  struct Case {
    const char* name;
    float slopeDegrees;
    bool across;      // the slope falls sideways to the wheel, which rolls freely
    float toldShare;  // the patch mass the wheel is told, as a share of the real one
  };
  const Case cases[] = {
      {"braked facing downhill, 5 degrees", 5.0f, false, 1.0f},
      {"braked facing downhill, 15 degrees", 15.0f, false, 1.0f},
      {"braked facing uphill, 30 degrees", -30.0f, false, 1.0f},
      {"parked across, 15 degrees", 15.0f, true, 1.0f},
      {"parked across the other way, 30 degrees", -30.0f, true, 1.0f},
      {"braked, told a third of the mass", 15.0f, false, 0.3f},
      {"across, told a third of the mass", 15.0f, true, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Patch patch;
    patch.toldMass = patch.massShare * c.toldShare;
    float downhill = kGravity * std::sin(c.slopeDegrees * kDeg2Rad);
    (c.across ? patch.sidewaysGravity : patch.forwardGravity) = downhill;
    patch.wheel.brakeTorque = c.across ? 0.0f : 2000.0f;
    patch.run(1000);
    EXPECT_LT(patch.travelled, 1e-4f);
    EXPECT_TRUE(isNear(patch.spin, 0.0f, 1e-4f));
  }
}

TEST(GroundedWheel, TooLittleMassSettlesASlipMoreSlowlyButNeverOvershoots) {
  for (float toldShare : {1.0f, 0.6f, 0.3f}) {
    SCOPED_TRACE(testing::Message() << "told " << toldShare << " of the mass");
    Patch patch;
    patch.toldMass = patch.massShare * toldShare;
    patch.sidewaysSpeed = 0.1f;  // within grip
    float previous = patch.sidewaysSpeed;
    for (int i = 0; i < 50; ++i) {
      patch.run(1);
      EXPECT_GE(patch.sidewaysSpeed, 0.0f) << "step " << i;
      EXPECT_LE(patch.sidewaysSpeed, previous * (1.0f - toldShare) + 1e-6f) << "step " << i;
      previous = patch.sidewaysSpeed;
    }
    EXPECT_LT(patch.sidewaysSpeed, 1e-6f);
  }
}

TEST(GroundedWheel, SmallDisturbancesAtRestDieInOneStep) {
  Patch patch;
  patch.forwardSpeed = 2e-3f;
  patch.sidewaysSpeed = -3e-3f;
  patch.spin = -1e-3f;
  patch.run(1);
  EXPECT_TRUE(isNear(patch.spin * patch.wheel.radius, patch.forwardSpeed, 1e-6f));
  EXPECT_TRUE(isNear(patch.sidewaysSpeed, 0.0f, 1e-6f));
  float forwardSpeed = patch.forwardSpeed;
  patch.run(100);
  EXPECT_TRUE(isNear(patch.forwardSpeed, forwardSpeed, 1e-6f)) << "rolls on";
  EXPECT_TRUE(isNear(patch.sidewaysSpeed, 0.0f, 1e-6f));
  EXPECT_TRUE(isNear(patch.last.forwardForce, 0.0f, 0.01f));
  EXPECT_TRUE(isNear(patch.last.sidewaysForce, 0.0f, 0.01f));
}

TEST(GroundedWheel, ForcesOpposeTheSlipAndUseTheWholeFrictionEllipseWhenAskedForMore) {
  struct Case {
    const char* name;
    float spinSpeed;  // wheel surface speed, m/s
    float forwardSpeed;
    float sidewaysSpeed;
    float motor;
    float brake;
    // The ellipse's half-axes: the asymptotes while sliding, the peaks while gripping.
    float forwardGrip;
    float sidewaysGrip;
  };
  const Case cases[] = {
      {"sliding sideways while rolling", 10.0f, 10.0f, 5.0f, 0.0f, 0.0f, 3000.0f, 4500.0f},
      {"sliding sideways the other way", 10.0f, 10.0f, -5.0f, 0.0f, 0.0f, 3000.0f, 4500.0f},
      {"locked, sliding forward and sideways", 0.0f, 20.0f, 2.0f, 0.0f, 10000.0f, 3000.0f, 4500.0f},
      {"spinning on the spot, drifting sideways", 15.0f, 0.0f, -3.0f, 0.0f, 0.0f, 3000.0f, 4500.0f},
      {"gripping, hard motor while drifting slightly", 10.0f, 10.0f, 0.15f, 4000.0f, 0.0f, 6000.0f, 6000.0f},
      {"gripping, hard brake while drifting slightly", 10.0f, 10.0f, -0.15f, 0.0f, 4000.0f, 6000.0f, 6000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelSpec wheel = carWheel();
    wheel.motorTorque = c.motor;
    wheel.brakeTorque = c.brake;
    PatchMotion motion{c.forwardSpeed, c.sidewaysSpeed, 0.0f, 0.0f, 300.0f, 300.0f};
    TyreStep step = stepGroundedWheel(wheel, c.spinSpeed / wheel.radius, motion, kStep);
    EXPECT_TRUE(isNear(step.forwardSlip, c.spinSpeed - c.forwardSpeed, 1e-4f));
    EXPECT_TRUE(isNear(step.sidewaysSlip, c.sidewaysSpeed, 1e-4f));
    EXPECT_EQ(sign(step.sidewaysForce), -sign(c.sidewaysSpeed));
    if (step.forwardSlip != 0.0f) {
      EXPECT_EQ(sign(step.forwardForce), sign(step.forwardSlip));
    }
    float fx = step.forwardForce / c.forwardGrip;
    float fy = step.sidewaysForce / c.sidewaysGrip;
    EXPECT_TRUE(isNear(fx * fx + fy * fy, 1.0f, 1e-3f));
  }
}

TEST(GroundedWheel, LockingTheWheelCostsSidewaysGrip) {
  PatchMotion motion{20.0f, 0.1f, 0.0f, 0.0f, 300.0f, 300.0f};
  WheelSpec rolling = carWheel();
  WheelSpec locked = carWheel();
  locked.brakeTorque = 10000.0f;
  TyreStep gripping = stepGroundedWheel(rolling, 20.0f / rolling.radius, motion, kStep);
  TyreStep sliding = stepGroundedWheel(locked, 0.0f, motion, kStep);
  // Rolling, the tyre stops the 0.1 m/s drift within the step; locked, it is deep in its slide both ways.
  EXPECT_TRUE(isNear(gripping.sidewaysForce, -0.1f * 300.0f / kStep, 1.0f));
  EXPECT_GT(sliding.sidewaysForce, gripping.sidewaysForce);
  EXPECT_LT(std::fabs(sliding.sidewaysForce), 0.1f * 4500.0f);
  EXPECT_TRUE(isNear(sliding.forwardForce, -3000.0f, 1.0f));
}

}  // namespace
}  // namespace airtime
