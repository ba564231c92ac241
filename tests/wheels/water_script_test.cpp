// Water volumes: drag against the motion, the push of the current and the lift of vehicles by density, per
// collider in the water, as a body inside one receives them over a physics step.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"
#include "platform/math_expect.h"
#include "platform/wheel_collider.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/water_script.h"
#include "wheels/wheel_enhance.h"

namespace airtime {
namespace {

using test::isNear;

// The bodies do not fall, so what a body gains in one step is the water's doing alone; the lift reads the
// world's gravity of 10 m/s².
class Water : public PhysicsTest {
 protected:
  // A 100 kg body of `colliders` unit boxes side by side, moving at `velocity`, optionally a vehicle.
  RigidBody& body(int colliders, Vector3 velocity, bool vehicle, float density = 1.0f) {
    world().time().setFixedDeltaTime(0.01f);
    physics().setGravity({0, -10, 0});
    Node& n = world().createNode("Body");
    for (int i = 0; i < colliders; ++i) {
      Node& part = n.addChild("Part");
      part.setLocalPosition({static_cast<float>(i) * 1.5f, 0, 0});
      part.addComponent<BoxCollider>();
    }
    auto& rb = n.addComponent<RigidBody>();
    rb.setMass(100.0f);
    rb.setUseGravity(false);
    if (vehicle) {
      auto& v = n.addComponent<VehicleParent>();
      v.density = density;
      v.setEnabled(false);  // only its density matters here
    }
    runFrames(1, 100.0);  // the body enters the world
    rb.setVelocity(velocity);
    return rb;
  }

  // The velocity change over one step of the water acting on each collider of the body.
  Vector3 gainOverOneStep(RigidBody& rb, WaterScript& water) {
    Vector3 before = rb.velocity();
    std::vector<Collider*> colliders;
    rb.node().getComponentsInChildren(colliders);
    for (Collider* c : colliders) water.push(*c);
    runFrames(1, 100.0);
    return rb.velocity() - before;
  }

  WaterScript& water(Vector3 flow, bool ignoreWheelColliders = false) {
    auto& w = world().createNode("Water").addComponent<WaterScript>();
    w.flow = flow;
    w.ignoreWheelColliders = ignoreWheelColliders;
    return w;
  }
};

TEST_F(Water, LiftOfAVehicleFollowsItsDensityPerColliderInTheWater) {
  struct {
    float density;
    int colliders;
    bool ignoreWheelColliders;
    float lift;  // upward acceleration in units of |gravity|
  } cases[] = {
      {1.0f, 1, false, 0.2f}, {1.0f, 3, false, 0.6f}, {1.0f, 1, true, 0.6f},
      {2.0f, 1, false, 0.0f}, {3.0f, 2, false, 0.0f}, {0.0f, 1, false, 0.4f}, {-1.0f, 1, false, 0.4f},
      {1.5f, 2, false, 0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "density " << c.density << ", " << c.colliders << " colliders"
                                    << (c.ignoreWheelColliders ? ", tripled" : ""));
    engine_.reset();
    RigidBody& rb = body(c.colliders, {}, true, c.density);
    Vector3 gain = gainOverOneStep(rb, water({}, c.ignoreWheelColliders));
    // A body at rest in still water gets no drag and no push: only the lift.
    EXPECT_TRUE(isNear(gain, {0, c.lift * 10.0f * 0.01f, 0}, 1e-4f)) << gain;
  }
}

TEST_F(Water, DragAndCurrentDependOnHowTheBodyMovesAgainstTheFlow) {
  struct {
    const char* what;
    Vector3 velocity;
    Vector3 flow;
    Vector3 accel;  // m/s² on a 100 kg body with one collider
  } cases[] = {
      {"against the current: drag 0.2 and the push", {0, 0, -2}, {0, 0, 1}, Vector3{0, 0, 0.4f} + Vector3{0, 0, 1}},
      {"across it: drag 0.1 and the push", {2, 0, 0}, {0, 0, 1}, Vector3{-0.2f, 0, 0} + Vector3{0, 0, 1}},
      {"with it, slower: no drag, the push", {0, 0, 0.5f}, {0, 0, 1}, {0, 0, 1}},
      {"with it, faster: neither", {0, 0, 3}, {0, 0, 1}, {0, 0, 0}},
      {"faster but 30 degrees off: pushed", Vector3{1.5f, 0, 2.598f}, {0, 0, 1},
       Vector3{1.5f, 0, 2.598f} * -(0.1f - 0.866f * 0.1f) + Vector3{0, 0, 1}},
      {"still water: drag 0.1 and no push", {0, 0, 3}, {}, {0, 0, -0.3f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    RigidBody& rb = body(1, c.velocity, false);
    Vector3 gain = gainOverOneStep(rb, water(c.flow));
    EXPECT_TRUE(isNear(gain, c.accel * 0.01f, 2e-4f)) << gain << " expected " << c.accel * 0.01f;
  }
}

TEST_F(Water, NoLiftForWaterFlowingDownOrForBodiesThatAreNotVehicles) {
  struct {
    const char* what;
    bool vehicle;
    Vector3 flow;
    Vector3 accel;
  } cases[] = {
      {"a vehicle in a waterfall: only the push", true, {0, -1, 0}, {0, -1, 0}},
      {"a vehicle in a level current: push and lift", true, {1, 0, 0}, {1, 2, 0}},
      {"a loose crate: only the push", false, {1, 0, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    RigidBody& rb = body(1, {}, c.vehicle);
    EXPECT_TRUE(isNear(gainOverOneStep(rb, water(c.flow)), c.accel * 0.01f, 1e-4f));
  }
}

TEST_F(Water, StaticSceneryIsIgnoredAndWheelPartsOnlyWhenAskedWithTheRestPushedThreeTimes) {
  Node& rock = world().createNode("Rock");
  auto& rockCollider = rock.addComponent<BoxCollider>();
  WaterScript& still = water({0, 0, 1});
  still.push(rockCollider);  // nothing to push, and no fault
  EXPECT_EQ(still.forceFactor, 1.0f);

  struct {
    bool ignoreWheelColliders;
    float forceFactor;
    float gain;  // z speed gained in one step: 100 N per collider per unit of flow × the factor, on 100 kg
  } cases[] = {{false, 1.0f, 3 * 0.01f}, {true, 3.0f, 3 * 0.01f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ignoreWheelColliders ? "ignoring wheel parts" : "pushing wheel parts");
    engine_.reset();
    RigidBody& rb = body(1, {}, false);
    Node& wheel = rb.node().addChild("Wheel collider");
    wheel.setLocalPosition({0, 0, 3});
    auto& wheelCollider = wheel.addComponent<WheelCollider>();
    Node& capsule = rb.node().addChild("Friction capsule");
    capsule.setLocalPosition({0, 0, -3});
    auto& capsuleCollider = capsule.addComponent<CapsuleCollider>();
    capsule.addComponent<WheelEnhance>();
    runFrames(1, 100.0);
    rb.setVelocity({});
    rb.setAngularVelocity({});
    WaterScript& w = water({0, 0, 1}, c.ignoreWheelColliders);
    Vector3 before = rb.velocity();
    for (Collider* k : std::vector<Collider*>{rb.node().child(0).getComponent<Collider>(), &wheelCollider, &capsuleCollider})
      w.push(*k);
    runFrames(1, 100.0);
    EXPECT_EQ(w.forceFactor, c.forceFactor);
    EXPECT_NEAR((rb.velocity() - before).z, c.gain, 1e-4f);
  }
}

// Through the real trigger volume: a vehicle under water is lifted at each of its colliders, its wheels' tyres
// among them, unless the volume leaves wheel parts alone and pushes the rest three times as hard.
TEST_F(Water, AVolumeLiftsASubmergedVehicleAtEveryColliderItsWheelsIncluded) {
  struct {
    bool ignoreWheelColliders;
    float lift;  // in units of |gravity| at density 1: 0.2 a collider, times 3 when wheel parts are left alone
  } cases[] = {{false, 4 * 0.2f}, {true, 1 * 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ignoreWheelColliders ? "wheel parts left alone" : "every collider");
    engine_.reset();
    RigidBody& rb = body(1, {}, true);  // its box, two wheel colliders and a wheel's friction capsule
    for (float x : {-0.5f, 0.5f}) {
      Node& wheel = rb.node().addChild("Wheel collider");
      wheel.setLocalPosition({x, 0, 2});
      wheel.addComponent<WheelCollider>().radius = 0.3f;
    }
    Node& capsule = rb.node().addChild("Friction capsule");
    capsule.setLocalPosition({0, 0, -2});
    capsule.addComponent<CapsuleCollider>().setRadius(0.2f);
    capsule.addComponent<WheelEnhance>();
    Node& pool = world().createNode("Water");
    pool.setLayer(4);
    auto& volume = pool.addComponent<BoxCollider>();
    volume.setSize({20, 20, 20});
    volume.setTrigger(true);
    pool.addComponent<WaterScript>().ignoreWheelColliders = c.ignoreWheelColliders;
    // The first step finds the body in the volume, the second pushes it (still at rest: no drag), the third
    // moves it.
    runFrames(2, 100.0);
    Vector3 before = rb.velocity();
    ASSERT_EQ(before, Vector3::zero());
    runFrames(1, 100.0);
    EXPECT_NEAR((rb.velocity() - before).y, c.lift * 10.0f * 0.01f, 1e-4f);
  }
}

}  // namespace
}  // namespace airtime
