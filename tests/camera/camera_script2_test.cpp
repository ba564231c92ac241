// The offset follow camera: lazy lookup of the vehicle, the speed-scaled offset, the look-down while airborne,
// the led look direction and how fast the camera closes in and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/camera_script2.h"
#include "input/control_script.h"
#include "platform/math_expect.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using test::expectNear;

// A vehicle at the origin and a camera that has already found its controller, both at rest. Steps call the
// camera's physics hook alone, so the vehicle stays where the test puts it.
class FollowCamera : public EngineTest {
 protected:
  void SetUp() override {
    ControlScript::shared.fixedDelta = 1.0f;
    car_ = &world().createNode("Car");
    car_->addComponent<BoxCollider>();
    body_ = &car_->addComponent<RigidBody>();
    body_->setUseGravity(false);
    vehicle_ = &car_->addComponent<VehicleParent>();
    vehicle_->oneGrounded = true;
    camera_ = &world().createNode("Camera").addComponent<CameraScript2>();
    camera_->target = car_;
    step();
  }
  void TearDown() override { ControlScript::shared.fixedDelta = 1.0f; }

  void step(float fixedDelta = 1.0f) {
    ControlScript::shared.fixedDelta = fixedDelta;
    camera_->onPhysicsStep();
  }
  Node& cameraNode() { return camera_->node(); }

  Node* car_ = nullptr;
  RigidBody* body_ = nullptr;
  VehicleParent* vehicle_ = nullptr;
  CameraScript2* camera_ = nullptr;
};

TEST_F(FollowCamera, FindsTheControllerOnOneStepAndFollowsFromTheNext) {
  Node& car = world().createNode("Second Car");
  car.addComponent<RigidBody>().setVelocity({0, 0, 20});
  VehicleParent& controller = car.addComponent<VehicleParent>();
  auto& camera = world().createNode("Second Camera").addComponent<CameraScript2>();
  camera.target = &car;

  camera.onPhysicsStep();
  EXPECT_EQ(camera.vehicleScript.get(), &controller);
  EXPECT_EQ(camera.node().position(), Vector3::zero());
  camera.onPhysicsStep();
  EXPECT_NE(camera.node().position(), Vector3::zero());
}

TEST_F(FollowCamera, TargetWithoutControllerOrBodyIsNeverFollowed) {
  struct {
    const char* what;
    bool controller, body;
  } cases[] = {{"no controller", false, true}, {"no body", true, false}, {"neither", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node& car = world().createNode(c.what);
    if (c.body) car.addComponent<RigidBody>().setVelocity({0, 0, 20});
    if (c.controller) car.addComponent<VehicleParent>();  // not grounded: would look down
    auto& camera = world().createNode("Camera").addComponent<CameraScript2>();
    camera.target = &car;
    for (int i = 0; i < 50; ++i) camera.onPhysicsStep();
    EXPECT_EQ(camera.vehicleScript.get() != nullptr, c.controller);
    EXPECT_EQ(camera.node().position(), Vector3::zero());
    EXPECT_EQ(camera.node().rotation(), Quaternion::identity());
    EXPECT_EQ(camera.lookDownAmount, 0.0f);
  }
}

TEST_F(FollowCamera, ClosesInFasterWithSpeedAndTheOffsetGrowsWithIt) {
  struct {
    float speed;
    float fixedDelta;
    Vector3 position;  // after one step from the vehicle's own position: offset × scale × blend
  } cases[] = {
      {0.0f, 1.0f, {0, 0, 0}},               // standing: blend 0
      {5.0f, 1.0f, {0.25f, 0.125f, -0.125f}},  // scale 0.5 (the floor), blend 0.05
      {10.0f, 1.0f, {0.5f, 0.25f, -0.25f}},    // scale 0.5, blend 0.1, its maximum
      {20.0f, 1.0f, {1.0f, 0.5f, -0.5f}},      // scale 1
      {30.0f, 1.0f, {1.5f, 0.75f, -0.75f}},    // scale 1.5, the ceiling
      {50.0f, 1.0f, {1.5f, 0.75f, -0.75f}},
      {20.0f, 0.5f, {0.5f, 0.25f, -0.25f}},  // half a step blends half as far
      {10.0f, 20.0f, {5.0f, 2.5f, -2.5f}},   // a blend past 1 stops at the desired position
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.speed) + " m/s, fixedDelta " + std::to_string(c.fixedDelta));
    cameraNode().setPosition(Vector3::zero());
    body_->setVelocity({0, 0, c.speed});
    step(c.fixedDelta);
    expectNear(cameraNode().position(), c.position);
  }
}

TEST_F(FollowCamera, LookDownGrowsInTheAirAndShrinksOnTheGround) {
  struct {
    bool grounded;
    float before;
    float fixedDelta;
    float after;
  } cases[] = {
      {false, 0.0f, 1.0f, 0.02f},  // 1 % of the way to 2
      {false, 0.0f, 0.5f, 0.01f},
      {false, 2.0f, 1.0f, 2.0f},
      {true, 2.0f, 1.0f, 1.98f},
      {true, 0.0f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.grounded ? "grounded" : "airborne") + " from " + std::to_string(c.before));
    vehicle_->oneGrounded = c.grounded;
    camera_->lookDownAmount = c.before;
    step(c.fixedDelta);
    EXPECT_NEAR(camera_->lookDownAmount, c.after, 1e-6f);
  }
}

TEST_F(FollowCamera, LongAirTimeApproachesFullLookDown) {
  vehicle_->oneGrounded = false;
  for (int i = 0; i < 1000; ++i) step();
  EXPECT_NEAR(camera_->lookDownAmount, 2.0f, 1e-3f);
}

TEST_F(FollowCamera, FullLookDownStretchesTheOffsetAndZeroLimitDoesNot) {
  struct {
    const char* what;
    float maxLookDown;
    float lookDownAmount;
    Vector3 position;  // at 20 m/s: offset × 1 × stretch × blend 0.1
  } cases[] = {
      {"full look-down: 1 + 1.01", 2.0f, 2.0f, {2.01f, 1.005f, -1.005f}},
      {"half way", 2.0f, 1.0f, {1.505f, 0.7525f, -0.7525f}},
      {"no look-down limit", 0.0f, 0.0f, {1.0f, 0.5f, -0.5f}},
  };
  vehicle_->oneGrounded = false;
  body_->setVelocity({0, 0, 20});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cameraNode().setPosition(Vector3::zero());
    camera_->maxLookDown = c.maxLookDown;
    camera_->zoomRate = 0.0f;  // hold the look-down where the row puts it
    camera_->lookDownAmount = c.lookDownAmount;
    step();
    expectNear(cameraNode().position(), c.position);
  }
}

TEST_F(FollowCamera, LooksAtTheVehicleLedByItsVelocityAndTippedDownInTheAir) {
  struct {
    const char* what;
    Vector3 camera;
    Vector3 velocity;
    bool grounded;
    float lookDownAmount;
    Vector3 direction;  // the look direction, from the position the step leaves the camera at
  } cases[] = {
      // Moves to (10, 5, -5), then looks back at the vehicle plus 0.2 s of its travel.
      {"leads along the velocity", {0, 0, 0}, {0, 0, 20}, true, 0.0f, {-10, -5, 9}},
      // Standing still, it holds its place; the look-down tips the view 0.4 m down.
      {"tipped down in the air", {0, 0, -10}, {0, 0, 0}, false, 2.0f, {0, -0.4f, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cameraNode().setPosition(c.camera);
    cameraNode().setRotation(Quaternion::identity());
    body_->setVelocity(c.velocity);
    vehicle_->oneGrounded = c.grounded;
    camera_->lookDownAmount = c.lookDownAmount;
    step(20.0f);  // blends of 1: the pose the step aims for
    expectNear(cameraNode().forward(), c.direction.normalized());
    EXPECT_GT(cameraNode().up().y, 0.9f);
  }
}

TEST_F(FollowCamera, TurnsAFractionOfTheWayEachStep) {
  struct {
    float fixedDelta;
    float degrees;  // of the 90 degree turn towards a vehicle to its right
  } cases[] = {{1.0f, 4.11f}, {0.5f, 2.04f}, {20.0f, 90.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixedDelta);
    cameraNode().setPosition({-10, 0, 0});
    cameraNode().setRotation(Quaternion::identity());
    step(c.fixedDelta);
    EXPECT_NEAR(angle(cameraNode().rotation(), Quaternion::identity()), c.degrees, 0.01f);
    EXPECT_GT(cameraNode().forward().x, 0.0f);
  }
}

// Through the engine: the vehicle drives off at 20 m/s and the camera settles behind its offset, looking at it.
class FollowCameraInPlay : public FollowCamera {};

TEST_F(FollowCameraInPlay, TrailsADrivingVehicle) {
  // The body is moved by hand: the controller, which would find no wheel on the ground, stays out of it.
  vehicle_->setEnabled(false);
  world().time().setFixedDeltaTime(0.01f);
  body_->setVelocity({0, 0, 20});
  runFrames(300, 100.0);
  EXPECT_NEAR(car_->position().z, 60.0f, 0.5f);
  Vector3 behindOffset = car_->position() + Vector3{10, 5, -5} - cameraNode().position();
  // Each step the camera closes a tenth of the gap, then the vehicle moves on 0.2 m: the gap settles at 2 m.
  expectNear(behindOffset, {0, 0, 2.0f}, 0.05f);
  EXPECT_GT(dot(cameraNode().forward(), (car_->position() - cameraNode().position()).normalized()), 0.95f);
}

}  // namespace
}  // namespace airtime
