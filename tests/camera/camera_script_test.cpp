// The chase camera: the look stick and the rig's angles, looking back, the view toggles, the in-car parent, the
// lock decision, rolling with the car, the pull-in on a crash hit, the ground clearance ray, the position
// blends, the obstruction volume, the start routine and the variant of the second vehicle family.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/camera_rules.h"
#include "camera/camera_script.h"
#include "camera/camera_script_2.h"
#include "engine/input/input_state.h"
#include "input/control_script.h"
#include "input/control_script2.h"
#include "platform/math_expect.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/test_engine.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {
namespace {

using test::expectNear;

ControlValues hubNames() {
  ControlValues c;
  c.fixedDelta = 1.0f;
  c.delta = 10.0f;
  c.camAxisXStatic = "CameraX";
  c.camAxisYStatic = "CameraY";
  c.changeCamModeButtonStatic = "Camera Mode";
  c.changeCamPosButtonStatic = "Camera Pos";
  c.lookBackButtonStatic = "Fire2";
  return c;
}

// A car at the origin facing +z and the chase camera started on it. The hooks are called by hand: nothing
// moves the car but the test. Its controller is of the second family, which both cameras follow.
class ChaseCamera : public EngineTest {
 protected:
  void SetUp() override {
    ControlScript::shared = hubNames();
    car_ = &world().createNode("Car");
    car_->addComponent<BoxCollider>();
    body_ = &car_->addComponent<RigidBody>();
    body_->setUseGravity(false);
    vehicle_ = &car_->addComponent<VehicleParent2>();
    vehicle_->rb = body_;
    vehicle_->oneGrounded = true;
    for (int i = 0; i < 4; ++i) vehicle_->wheels.push_back(&car_->addChild("Wheel " + std::to_string(i)));
    Node& cameraNode = world().createNode("Camera");
    lens_ = &cameraNode.addComponent<Camera>();
    camera_ = &cameraNode.addComponent<CameraScript>();
    camera_->target = car_;
    camera_->startFollowing();
  }
  void TearDown() override { ControlScript::shared = ControlValues{}; }

  InputState& input() { return engine().input(); }
  void stick(float x, float y) {
    input().setAxis("CameraX", x);
    input().setAxis("CameraY", y);
  }
  // One frame's camera work with the input as set.
  void frame() {
    input().beginFrame();
    camera_->onFrame();
  }
  void press(const char* button) {
    input().setButton(button, true);
    frame();
    input().setButton(button, false);
    frame();
  }
  // One physics step's camera work.
  void step() {
    camera_->onPhysicsStep();
    camera_->finishPendingStep();
  }
  // A frame and a physics step at a time, long enough for the camera to settle on the rig.
  void settle(int steps = 300) {
    for (int i = 0; i < steps; ++i) {
      frame();
      step();
    }
  }
  Node& cameraNode() { return camera_->node(); }

  Node* car_ = nullptr;
  RigidBody* body_ = nullptr;
  VehicleParent* vehicle_ = nullptr;
  Camera* lens_ = nullptr;
  CameraScript* camera_ = nullptr;
};

TEST(LookStick, IsCutToLengthOneAndKeepsItsDirection) {
  struct {
    Vector2 raw;
    Vector2 used;
  } cases[] = {
      {{1, 1}, {0.70711f, 0.70711f}},  // a corner is full deflection, not 1.41
      {{1, -1}, {0.70711f, -0.70711f}},
      {{0.5f, 0}, {0.5f, 0}},          // inside the disc: as it is
      {{0, -2}, {0, -1}},
      {{0, 0}, {0, 0}},
      {{0.000001f, 0}, {0, 0}},        // too short to have a direction
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.raw.x) + ", " + std::to_string(c.raw.y));
    Vector2 used = lookStick(c.raw);
    EXPECT_NEAR(used.x, c.used.x, 1e-4f);
    EXPECT_NEAR(used.y, c.used.y, 1e-4f);
  }
}

TEST_F(ChaseCamera, ReadsTheLookStickByTheHubsNamesCutToLengthOne) {
  stick(1, 1);
  frame();
  EXPECT_NEAR(camera_->camAxis.x, 0.70711f, 1e-4f);
  EXPECT_NEAR(camera_->camAxis.y, 0.70711f, 1e-4f);
}

TEST_F(ChaseCamera, NormalModeStickTurnsTheViewAndPulledBackLooksBehind) {
  struct {
    Vector2 stick;
    float yaw;  // of follower2, read back in [0, 360)
  } cases[] = {
      {{0, 0}, 0.0f},
      {{0, -1}, 180.0f},   // straight down: looking back
      {{1, 0}, 90.0f},
      {{-1, 0}, 270.0f},
      {{1, 1}, 41.14f},    // 0.707 × (90 − 0.707 × 45)
      {{1, -1}, 138.86f},  // 180 − 0.707 × (90 − 0.707 × 45), about 138.9
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stick.x) + ", " + std::to_string(c.stick.y));
    stick(c.stick.x, c.stick.y);
    frame();
    Vector3 angles = camera_->follower2->localEulerAngles();
    EXPECT_NEAR(angles.y, c.yaw, 0.01f);
    EXPECT_NEAR(angles.x, 25.0f, 1e-3f);  // the pitch stays the camera's angle
    EXPECT_NEAR(camera_->follower4->localEulerAngles().x, 345.0f, 1e-3f);
  }
}

TEST_F(ChaseCamera, TheLookBackButtonTurnsTheChaseViewRoundAndReversingKeepsItThere) {
  struct {
    const char* what;
    float forwardSpeed;     // while the button is held
    bool backAfterRelease;  // reversing: the view stays turned until the car drives forward
  } cases[] = {{"rolling forward", 5, false}, {"reversing", -3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    camera_->lookForward = camera_->wantsLookForward = true;
    vehicle_->forwardSpeed = c.forwardSpeed;
    input().setButton("Fire2", true);
    settle();
    EXPECT_NEAR(camera_->follower2->localEulerAngles().y, 180.0f, 1e-3f);
    // Ahead of the car, looking back at it.
    EXPECT_GT(cameraNode().position().z, 6.0f);
    EXPECT_LT(cameraNode().forward().z, -0.8f);

    input().setButton("Fire2", false);
    frame();
    EXPECT_NEAR(camera_->follower2->localEulerAngles().y, c.backAfterRelease ? 180.0f : 0.0f, 1e-3f);
    vehicle_->forwardSpeed = 2;
    settle();
    EXPECT_NEAR(camera_->follower2->localEulerAngles().y, 0.0f, 1e-3f) << "driving forward";
    EXPECT_LT(cameraNode().position().z, -6.0f) << "behind the car again";
  }
}

TEST_F(ChaseCamera, OrbitModeStickPitchesAndSwingsTheViewFurther) {
  camera_->mode = true;
  stick(0.6f, 0.8f);
  frame();
  Vector3 pivot = camera_->follower2->localEulerAngles();
  EXPECT_NEAR(pivot.x, 25.0f + 8.0f, 1e-3f);
  EXPECT_NEAR(pivot.y, 0.6f * 135.0f, 1e-3f);
  EXPECT_NEAR(camera_->follower4->localEulerAngles().x, wrapAngle360(-15.0f - 0.8f * 40.0f), 1e-3f);
  // Look back in orbit mode: the stick swings the view round from behind.
  stick(0.6f, 0.0f);
  input().setButton("Fire2", true);
  frame();
  EXPECT_NEAR(camera_->follower2->localEulerAngles().y, 0.6f * 135.0f + 180.0f, 1e-3f);
}

TEST_F(ChaseCamera, CameraModeTogglesOrbitOnlyInTheChaseView) {
  struct {
    int pos;
    bool mode;  // after one press of "Camera Mode"
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    camera_->pos = c.pos;
    camera_->mode = false;
    press("Camera Mode");
    EXPECT_EQ(camera_->mode, c.mode);
    EXPECT_EQ(camera_->pos, c.pos);
  }
}

TEST_F(ChaseCamera, CameraPosTogglesTheViewAndItsNearClip) {
  struct {
    int presses;
    int pos;
    float nearClip;
  } cases[] = {{1, 1, 0.01f}, {2, 0, 0.03f}, {3, 1, 0.01f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.presses);
    camera_->pos = 0;
    lens_->nearClipPlane = 0.3f;
    for (int i = 0; i < c.presses; ++i) press("Camera Pos");
    EXPECT_EQ(camera_->pos, c.pos);
    EXPECT_FLOAT_EQ(lens_->nearClipPlane, c.nearClip);
  }
}

TEST_F(ChaseCamera, WidensWhileBoostingAndSetsTheEngineVolumeFromItsDistance) {
  struct {
    bool boosting;
    int pos;
    Vector3 cameraAt;
    float fieldOfView;  // after one frame of 10 ms from 60: 3 % of the way
    float volumeFactor;
  } cases[] = {
      {true, 0, {0, 0, -4}, 60.6f, 0.8f},
      {false, 0, {0, 0, -1}, 60.0f, 0.3f},  // close by: the floor
      {false, 0, {0, 0, -9}, 60.0f, 1.0f},
      {true, 1, {0, 0, -9}, 60.6f, 0.35f},  // in the car
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.boosting) + " " + std::to_string(c.pos));
    lens_->fieldOfView = 60.0f;
    vehicle_->boosting = c.boosting;
    camera_->pos = c.pos;
    cameraNode().setPosition(c.cameraAt);
    frame();
    EXPECT_NEAR(lens_->fieldOfView, c.fieldOfView, 1e-4f);
    EXPECT_NEAR(vehicle_->volumeFactor, c.volumeFactor, 1e-5f);
  }
}

TEST_F(ChaseCamera, InCarViewHangsOnTheVehicleOrOnPerspectiveForAOneWheeler) {
  struct {
    int wheels;
    bool onPerspective;
  } cases[] = {{1, true}, {2, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wheels);
    vehicle_->wheels.resize(static_cast<std::size_t>(c.wheels), car_);
    vehicle_->camForward = {0, 1.2f, 0.3f};
    camera_->pos = 1;
    step();
    Node* expected = c.onPerspective ? camera_->perspective.get() : car_;
    EXPECT_EQ(cameraNode().parent(), expected);
    expectNear(cameraNode().localPosition(), {0, 1.2f, 0.3f});
    EXPECT_FALSE(camera_->tempFollow->activeSelf());
    // Back in the chase view the next step detaches the camera and wakes the rig.
    camera_->pos = 0;
    step();
    EXPECT_EQ(cameraNode().parent(), nullptr);
    EXPECT_TRUE(camera_->tempFollow->activeSelf());
  }
}

TEST_F(ChaseCamera, InCarViewTurnsTowardsTheLookStickATenthPerStep) {
  struct {
    Vector2 stick;
    bool lookBack;
    Vector3 angles;  // the rotation turned towards
  } cases[] = {
      {{0.5f, 0}, false, {0, 30, 0}},
      {{0, 0.5f}, false, {-30, 0, 0}},
      {{0, 0}, true, {0, 180, 0}},  // looking back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.angles.x) + " " + std::to_string(c.angles.y));
    camera_->pos = 2;  // in the car without the pos-1 seat placement
    camera_->camAxis = c.stick;
    camera_->lookForward = !c.lookBack;
    cameraNode().setLocalRotation(Quaternion::identity());
    step();
    Quaternion expected = lerp(Quaternion::identity(), euler(c.angles), 0.1f);
    EXPECT_NEAR(angle(cameraNode().localRotation(), expected), 0.0f, 0.01f);
  }
}

TEST(InCarBlend, IsATenthPerStepUpToTimeScaleOneAndAFifthUpToTwo) {
  struct {
    float timeScale;
    float blend;
  } cases[] = {{1.0f, 0.1f}, {0.5f, 0.1f}, {0.1f, 0.1f}, {1.5f, 0.2f}, {2.0f, 0.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    // The hub's step makes fixedDelta equal to the time scale.
    EXPECT_NEAR(inCarBlend(c.timeScale, c.timeScale), c.blend, 1e-6f);
  }
}

TEST_F(ChaseCamera, UnlocksWhenAirborneAndUnsettledUnlessThePlayerLooksAround) {
  struct {
    const char* what;
    bool grounded;
    Vector3 spin;
    bool crashing;
    Vector2 stick;
    bool locked;
    float moveLerp2;
  } cases[] = {
      {"on the ground", true, {0, 2, 0}, false, {0, 0}, true, 1.0f},
      {"calm flight", false, {0, 0, 0}, false, {0, 0}, true, 0.2f},
      {"spinning in the air", false, {0, 2, 0}, false, {0, 0}, false, 1.0f},
      {"spinning, stick pushed", false, {0, 2, 0}, false, {0.5f, 0}, false, 1.0f},
      {"crashed in the air", false, {0, 0, 0}, true, {0, 0.5f}, false, 1.0f},
      {"upside-down drift, stick pushed", false, {0, 0.5f, 0}, false, {0, 0.5f}, true, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    car_->setRotation(c.stick.y != 0 && !c.crashing ? euler(0, 0, 180) : Quaternion::identity());
    cameraNode().setRotation(car_->rotation());
    vehicle_->oneGrounded = c.grounded;
    vehicle_->crashing = c.crashing;
    body_->setAngularVelocity(c.spin);
    camera_->camAxis = c.stick;
    camera_->locked = !c.locked;
    camera_->lerpSpeed = 0.5f;
    step();
    EXPECT_EQ(camera_->locked, c.locked);
    EXPECT_EQ(camera_->lerpSpeed, 0.0f);  // every change starts the turn gently again
    EXPECT_FLOAT_EQ(camera_->moveLerp2, c.moveLerp2);
  }
}

TEST_F(ChaseCamera, FollowsTheCentreOfMassAndTheHeadingAndTrailsTravelWhenUnlocked) {
  body_->setCenterOfMass({0, 0.5f, 0.2f});
  car_->setPositionAndRotation({3, 1, 4}, euler(0, 90, 0));
  step();
  expectNear(camera_->follower->position(), {3.2f, 1.5f, 4});
  // Not rolling: a tenth of the way towards the car's heading about world up.
  EXPECT_NEAR(angle(camera_->follower->rotation(), lerp(Quaternion::identity(), euler(0, 90, 0), 0.1f)), 0.0f, 0.01f);
  // Unlocked (airborne and spinning), the direction of travel is followed instead.
  vehicle_->oneGrounded = false;
  body_->setAngularVelocity({0, 0, 3});
  body_->setVelocity({-10, 0, 0});
  camera_->unlockedDirection = {0, 0, 1};
  step();
  EXPECT_FALSE(camera_->locked);
  expectNear(camera_->unlockedDirection, lerp(Vector3{0, 0, 1}, Vector3{-1, 0, 0}, 0.1f));
}

TEST_F(ChaseCamera, RollsWithTheCarWhereItAllowsItButNotInACrashUnlessARollCameraObjectCausedIt) {
  struct {
    const char* what;
    bool camRoll, crashing, rollCrash;
    bool rolls;
  } cases[] = {
      {"on ground that allows it", true, false, false, true},
      {"on ground that does not", false, false, false, false},
      {"crashed", true, true, false, false},
      {"crashed by a \"Roll Camera\" object", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The car stands rolled 30° on a banked face.
    car_->setRotation(euler(0, 0, 30));
    vehicle_->normalAverage = car_->up();
    vehicle_->camRoll = c.camRoll;
    vehicle_->crashing = c.crashing;
    vehicle_->rollCrash = c.rollCrash;
    cameraNode().setRotation(Quaternion::identity());
    camera_->upDirection = Vector3::up();
    settle(500);
    // How far the view is rolled: its right axis against the world's level.
    float roll = std::asin(clamp(cameraNode().right().y, -1.0f, 1.0f)) * kRad2Deg;
    float carRoll = std::asin(car_->right().y) * kRad2Deg;
    EXPECT_NEAR(roll, c.rolls ? carRoll : 0.0f, 3.0f);
    // Where it sits: over the car's roof along the car's own up, or straight up the world's.
    Vector3 offset = cameraNode().position() - car_->position();
    EXPECT_NEAR(dot(offset, c.rolls ? car_->right() : Vector3::right()), 0.0f, 0.2f);
    EXPECT_GT(dot(offset, c.rolls ? car_->up() : Vector3::up()), 3.0f);
  }
}

TEST_F(ChaseCamera, ACrashHitPullsTheCameraInAMetreWhileItsSoundPlaysThenItEasesBack) {
  AudioClip thud("thud", std::vector<float>(88200, 0.1f), 44100);
  AudioSource& hit = car_->addChild("Hit").addComponent<AudioSource>();
  hit.clip = thud;
  vehicle_->hitSource = hit;
  struct {
    const char* what;
    bool playing, crashing;
    float distance;  // from the car once settled
  } cases[] = {
      {"crash hit", true, true, 8},
      {"hit without a crash", true, false, 9},
      {"crashed, the hit's sound over", false, true, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vehicle_->crashing = c.crashing;
    if (c.playing) hit.play();
    else hit.stop();
    settle();
    EXPECT_NEAR(distance(cameraNode().position(), car_->position()), c.distance, 0.1f);
  }
  // Pulled in, then the sound ends: a tenth of the way back per 10 ms frame, not at once.
  vehicle_->crashing = true;
  hit.play();
  settle();
  hit.stop();
  frame();
  EXPECT_NEAR(camera_->distance, 8.1f, 0.01f);
  settle();
  EXPECT_NEAR(distance(cameraNode().position(), car_->position()), 9.0f, 0.1f);
}

// The ground below the camera: a box whose top is 1.5 m under it.
class GroundClearance : public ChaseCamera {
 protected:
  void SetUp() override {
    ChaseCamera::SetUp();
    ground_ = &world().createNode("Ground");
    ground_->setPosition({50, 0, 0});
    ground_->addComponent<BoxCollider>();  // top at 0.5
    vehicle_->normalAverage = Vector3::up();
  }
  // Where one step at speed 0 leaves the camera, started at (50, 2, 0), with the ground tagged as given.
  Vector3 cameraAfterStep(const char* tag, bool locked) {
    ground_->setTag(tag);
    vehicle_->oneGrounded = locked;
    vehicle_->crashing = !locked;  // airborne and crashed: unlocked
    cameraNode().setPosition({50, 2, 0});
    step();
    EXPECT_EQ(camera_->locked, locked);
    return cameraNode().position();
  }
  Node* ground_ = nullptr;
};

TEST_F(GroundClearance, LiftsTheLockedCameraButIgnoresSpikesAndIsUnusedUnlocked) {
  struct {
    const char* tag;
    bool locked;
    float lift;  // over the same step with the ground tagged "Spikes"
  } cases[] = {{"Untagged", true, 1.35f}, {"Spikes", true, 0.0f}, {"Untagged", false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.locked ? " locked" : " unlocked"));
    Vector3 unpushed = cameraAfterStep("Spikes", c.locked);
    Vector3 after = cameraAfterStep(c.tag, c.locked);
    // At speed 0 the camera moves a tenth of the way to the rig, so a push of 1.5 m lifts it 0.9 × 1.5.
    EXPECT_NEAR(after.y - unpushed.y, c.lift, 1e-3f);
  }
}

TEST_F(ChaseCamera, PositionBlendsHaveAFloorOfATenthAndGrowWithSpeed) {
  struct {
    const char* what;
    float velMag;
    bool grounded;
    Vector3 blend;  // share of the way to follower4 on its local x, y and z after one step
  } cases[] = {
      {"standing", 0.0f, true, {0.1f, 0.1f, 0.1f}},
      {"50 m/s, grounded", 50.0f, true, {0.1f, 0.5f, 0.5f}},
      {"50 m/s, calm flight", 50.0f, false, {0.1f, 0.1f, 0.5f}},  // moveLerp2 0.2, but not on z
      {"200 m/s, grounded", 200.0f, true, {0.2f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vehicle_->velMag = c.velMag;
    vehicle_->oneGrounded = c.grounded;
    vehicle_->forwardSpeed = 0.0f;  // no ground shake
    cameraNode().setRotation(Quaternion::identity());
    // Place the camera off the rig, then measure in follower4's frame as the step leaves it.
    step();
    Vector3 start = camera_->follower4->transformPoint({2, 2, 2});
    cameraNode().setPosition(start);
    step();
    Vector3 local = camera_->follower4->inverseTransformPoint(cameraNode().position());
    Vector3 startLocal = camera_->follower4->inverseTransformPoint(start);
    EXPECT_NEAR(1.0f - local.x / startLocal.x, c.blend.x, 1e-3f);
    EXPECT_NEAR(1.0f - local.y / startLocal.y, c.blend.y, 1e-3f);
    EXPECT_NEAR(1.0f - local.z / startLocal.z, c.blend.z, 1e-3f);
  }
}

// A solid box 4 m behind the car, between it and the camera 9 m behind.
class Obstruction : public ChaseCamera {
 protected:
  void SetUp() override {
    ChaseCamera::SetUp();
    wall_ = &world().createNode("Wall");
    wall_->setPosition({0, 0, -4});
    wallCollider_ = &wall_->addComponent<BoxCollider>();
    wallCollider_->setSize({10, 10, 1});
    cameraNode().setPosition({0, 0, -9});
  }
  Node* wall_ = nullptr;
  BoxCollider* wallCollider_ = nullptr;
};

TEST_F(Obstruction, ASolidColliderInTheWayPullsTheCameraInFrontOfIt) {
  camera_->onTriggerStay(*wallCollider_);
  expectNear(cameraNode().position(), {0, 0, -3.5f});
}

TEST_F(Obstruction, WaterTheVehicleItselfAndTheInCarViewLeaveTheCameraWhereItIs) {
  struct {
    const char* what;
    int layer;
    Node* parent;  // the wall's parent
    int pos;
  } cases[] = {
      {"water", 4, nullptr, 0},
      {"part of the vehicle", 0, car_, 0},
      {"part of a vehicle part", 0, car_->find("Wheel 0"), 0},
      {"in-car view", 0, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wall_->setLayer(c.layer);
    wall_->setParent(c.parent);
    camera_->pos = c.pos;
    camera_->onTriggerStay(*wallCollider_);
    expectNear(cameraNode().position(), {0, 0, -9});
  }
  // The vehicle's own collider, which the ray starts inside of.
  camera_->pos = 0;
  camera_->onTriggerStay(*car_->getComponent<BoxCollider>());
  expectNear(cameraNode().position(), {0, 0, -9});
}

TEST_F(Obstruction, OtherTriggerVolumesAndTheCamerasOwnCollidersDoNotObstruct) {
  struct {
    const char* what;
    bool trigger;
    bool onCamera;
  } cases[] = {{"a trigger volume", true, false}, {"the camera's own collider", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wall_->setParent(c.onCamera ? &cameraNode() : nullptr);
    wallCollider_->setTrigger(c.trigger);
    camera_->onTriggerStay(*wallCollider_);
    expectNear(cameraNode().position(), {0, 0, -9});
  }
}

TEST_F(ChaseCamera, WithoutTargetReadsInputAndRaisesLerpSpeedButNeverMoves) {
  camera_->target = nullptr;
  camera_->lerpSpeed = 0.0f;
  cameraNode().setPosition({1, 2, 3});
  stick(0.3f, 0);
  frame();
  EXPECT_NEAR(camera_->camAxis.x, 0.3f, 1e-6f);
  EXPECT_NEAR(camera_->lerpSpeed, 0.05f, 1e-6f);  // 10 ms × 0.005
  for (int i = 0; i < 10; ++i) step();
  expectNear(cameraNode().position(), {1, 2, 3});
  EXPECT_EQ(cameraNode().rotation(), Quaternion::identity());
}

TEST_F(ChaseCamera, StartBuildsTheRigOnlyWithATarget) {
  auto& lone = world().createNode("Lone Camera").addComponent<CameraScript>();
  lone.startFollowing();
  EXPECT_EQ(lone.follower2->parent(), nullptr);
  // A target alone does not build it; the start routine run again does.
  lone.target = car_;
  lone.onPhysicsStep();
  lone.finishPendingStep();
  EXPECT_EQ(lone.follower2->parent(), nullptr);
  lone.startFollowing();
  EXPECT_EQ(lone.follower2->parent(), lone.follower.get());
  EXPECT_EQ(lone.follower3->parent(), lone.follower2.get());
  EXPECT_EQ(lone.follower4->parent(), lone.follower3.get());
  expectNear(lone.follower3->localPosition(), {0, 0, -9});
  EXPECT_FLOAT_EQ(lone.initialDistance, 9.0f);
}

TEST_F(ChaseCamera, StartAddsTheVehiclesAngleChangeAndTheVariantItsZoom) {
  vehicle_->camAngleChange = 5.0f;
  vehicle_->camZoom = 2.0f;
  auto& chase = world().createNode("Chase").addComponent<CameraScript>();
  auto& second = world().createNode("Second").addComponent<CameraScript_2>();
  struct {
    CameraScript* camera;
    float distance;
  } cases[] = {{&chase, 9.0f}, {&second, 11.0f}};
  for (const auto& c : cases) {
    c.camera->target = car_;
    c.camera->startFollowing();
    EXPECT_FLOAT_EQ(c.camera->angle, 30.0f);
    EXPECT_FLOAT_EQ(c.camera->angle2, -20.0f);
    EXPECT_FLOAT_EQ(c.camera->initialDistance, c.distance);
    EXPECT_NEAR(c.camera->follower2->localEulerAngles().x, 30.0f, 1e-3f);
  }
}

// The watcher points both cameras the way their hubs would: the vehicle menu adds the zoom for the chase
// camera, the variant's start routine adds it itself. Either way it counts once.
TEST_F(ChaseCamera, TheVariantFollowsOnlyAVehicleOfTheSecondFamily) {
  Node& mainCar = world().createNode("Main Car");
  mainCar.addComponent<RigidBody>();
  auto& mainController = mainCar.addComponent<VehicleParent>();
  auto& chase = world().createNode("Chase").addComponent<CameraScript>();
  auto& second = world().createNode("Second").addComponent<CameraScript_2>();
  for (CameraScript* camera : {&chase, static_cast<CameraScript*>(&second)}) {
    camera->target = mainCar;
    camera->startFollowing();
  }
  EXPECT_EQ(chase.targetScript.get(), &mainController);
  EXPECT_FALSE(second.targetScript) << "a VehicleParent is no target for CameraScript_2";
  second.target = car_;
  second.startFollowing();
  EXPECT_EQ(second.targetScript.get(), vehicle_);
}

TEST_F(ChaseCamera, FollowVehicleAddsTheZoomOnceAndLeavesAFollowedVehicleAlone) {
  auto& chase = world().createNode("Chase").addComponent<CameraScript>();
  auto& second = world().createNode("Second").addComponent<CameraScript_2>();
  vehicle_->camZoom = 2.0f;
  vehicle_->camAngleChange = 5.0f;
  for (CameraScript* camera : {static_cast<CameraScript*>(&chase), static_cast<CameraScript*>(&second)}) {
    SCOPED_TRACE(camera->node().name());
    camera->followVehicle(*car_);
    camera->followVehicle(*car_);
    EXPECT_EQ(camera->target.get(), car_);
    EXPECT_EQ(camera->targetScript.get(), vehicle_);
    EXPECT_FLOAT_EQ(camera->distance, 11.0f);
    EXPECT_FLOAT_EQ(camera->initialDistance, 11.0f);
    EXPECT_FLOAT_EQ(camera->angle, 30.0f);
  }
}

TEST_F(ChaseCamera, VariantReadsTheSecondHubsNamesAndTurnsWithTheVehiclesSpeedInTheCar) {
  ControlScript2::shared = ControlValues2{};
  ControlScript2::shared.camAxisXStatic = "Look X";
  ControlScript2::shared.fixedDelta = 1.0f;
  auto& second = world().createNode("Second").addComponent<CameraScript_2>();
  second.target = car_;
  second.startFollowing();
  stick(1, 0);
  input().setAxis("Look X", 0.5f);
  input().beginFrame();
  second.onFrame();
  EXPECT_NEAR(second.camAxis.x, 0.5f, 1e-6f);

  vehicle_->sideSpeed = 4.0f;
  vehicle_->upSpeed = 2.0f;
  second.autoLook = 1.5f;
  second.pos = 2;
  second.onPhysicsStep();
  second.finishPendingStep();
  Quaternion aim = euler(-2.0f * 1.5f, 0.5f * 60.0f + 1.5f * 4.0f, 0.0f);
  EXPECT_NEAR(angle(second.node().localRotation(), lerp(Quaternion::identity(), aim, 0.1f)), 0.0f, 0.01f);
  ControlScript2::shared = ControlValues2{};
}

}  // namespace
}  // namespace airtime
