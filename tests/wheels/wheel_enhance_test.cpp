// The friction capsules: a material of their own that grips only under braking, bouncing 0.2 when new, and
// turning with the wheel's steering and camber.
#include <gtest/gtest.h>

#include "platform/math_expect.h"
#include "wheels/wheel_fixture.h"

namespace airtime {
namespace {

using test::isNear;

class FrictionCapsules : public WheelTest {
 protected:
  // A sled that stands on one wide capsule under a wheel node, on ground of friction 1: it neither rolls
  // nor turns, so only the capsule's friction slows it.
  RigidBody& sled(float grip) {
    ground(1.0f);
    Node& n = world().createNode("Sled");
    n.setPosition({0, 0.3f, 0});
    auto& body = n.addComponent<RigidBody>();
    body.setMass(50);
    body.setConstraints(kFreezeRotation);
    Node& wheel = n.addChild("Wheel");
    wheel.addComponent<WheelCollider>().radius = 0.01f;  // far above the ground: only the capsule touches
    auto& roles = wheel.addComponent<CarWheelColScript>();
    roles.setEnabled(false);  // no visible wheel to set up from
    roles.grip = grip;
    Node& capsule = wheel.addChild("Wide capsule");
    auto& shape = capsule.addComponent<CapsuleCollider>();
    shape.setDirection(CapsuleCollider::Axis::Z);
    shape.setRadius(0.3f);
    shape.setHeight(1.0f);
    enhance_ = &capsule.addComponent<WheelEnhance>();
    return body;
  }
  WheelEnhance* enhance_ = nullptr;
};

TEST_F(FrictionCapsules, GripOnlyUnderBrakingAndLessOnARim) {
  struct {
    const char* what;
    float grip, brake;
    float friction;
    CombineMode combine;
    bool stops;
  } cases[] = {
      {"rolling on: no friction at all on a grippy surface", 1.0f, 0.0f, 0.0f, CombineMode::Minimum, false},
      {"braking: half the grip, averaged with the ground", 1.0f, 1.0f, 0.5f, CombineMode::Average, true},
      {"braking on a popped tyre's grip", 0.4f, 1.0f, 0.2f, CombineMode::Average, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    hub().globalBrake = c.brake;
    RigidBody& body = sled(c.grip);
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(enhance_->mat->bounciness, 0.2f);
    EXPECT_FLOAT_EQ(enhance_->mat->dynamicFriction, c.friction);
    EXPECT_FLOAT_EQ(enhance_->mat->staticFriction, c.friction);
    EXPECT_EQ(enhance_->mat->frictionCombine, c.combine);
    body.setVelocity({0, 0, 3});
    runSeconds(1.0);
    float speed = body.velocity().magnitude();
    if (c.stops) {
      EXPECT_LT(speed, 0.05f);
    } else {
      EXPECT_GT(speed, 2.9f);
    }
  }
}

TEST_F(FrictionCapsules, TurnWithTheSteeringAndLeanWithTheCamber) {
  TestVehicle v = quietCar();
  addCapsules(*v.roles[0]);
  runSeconds(0.5);
  v.wheels[0]->steerAngle = 20;
  v.roles[0]->camber = 6;
  step();
  for (const Ref<CapsuleCollider>& capsule : {v.roles[0]->wideCol, v.roles[0]->vertCol}) {
    Vector3 angles = capsule->node().localEulerAngles();
    EXPECT_TRUE(isNear(angles.y, 20.0f, 1e-3f));
    EXPECT_TRUE(isNear(angles.z, 6.0f, 1e-3f));
  }
}

}  // namespace
}  // namespace airtime
