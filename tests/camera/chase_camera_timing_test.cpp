// The chase camera in the frame loop: its step work is placed against the car's pose after the physics step
// that moved it, so the frame shows the car where the camera expects it and the car glides across the screen
// without judder, with one or two physics steps in a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/camera_script.h"
#include "input/control_script.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/test_engine.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

// A car gliding at 20 m/s along a diagonal, moved by the physics world alone (its controller is switched off
// and its speed fed to the camera by hand), with the chase camera on it. 60 frames a second over 0.01 s steps.
class ChaseCameraTiming : public EngineTest {
 protected:
  void SetUp() override {
    ControlScript::shared.fixedDelta = 1.0f;
    ControlScript::shared.delta = 1000.0f / 60.0f;
    world().time().setFixedDeltaTime(0.01f);
    car_ = &world().createNode("Car");
    car_->setRotation(euler(0, 30, 0));
    car_->addComponent<BoxCollider>().setCenter({0, 0.5f, 0});
    body_ = &car_->addComponent<RigidBody>();
    body_->setUseGravity(false);
    body_->setVelocity(car_->forward() * 20.0f);
    auto& vehicle = car_->addComponent<VehicleParent>();
    vehicle.setEnabled(false);
    vehicle.rb = body_;
    vehicle.velMag = 20.0f;
    Node& cameraNode = world().createNode("Camera");
    lens_ = &cameraNode.addComponent<Camera>();
    camera_ = &cameraNode.addComponent<CameraScript>();
    camera_->target = car_;
  }
  void TearDown() override { ControlScript::shared = ControlValues{}; }

  Node* car_ = nullptr;
  RigidBody* body_ = nullptr;
  Camera* lens_ = nullptr;
  CameraScript* camera_ = nullptr;
};

TEST_F(ChaseCameraTiming, RigStandsAtTheCarsCentreOfMassAfterTheStepWhenTheFrameIsDrawn) {
  for (int frame = 0; frame < 120; ++frame) {
    runFrames(1);
    SCOPED_TRACE(frame);
    Vector3 rig = camera_->follower->position();
    Vector3 car = body_->worldCenterOfMass();
    // One step behind would be 0.2 m off.
    ASSERT_LT(distance(rig, car), 1e-3f);
  }
}

TEST_F(ChaseCameraTiming, CarGlidesAcrossTheScreenWithoutJudder) {
  runFrames(180);  // the camera settles behind the car
  std::vector<Vector3> screen;
  for (int frame = 0; frame < 120; ++frame) {
    runFrames(1);
    screen.push_back(lens_->worldToScreenPoint(body_->worldCenterOfMass()));
  }
  ASSERT_GT(screen.front().z, 5.0f);  // in front of the camera, at chase distance
  ASSERT_LT(screen.front().z, 12.0f);
  for (std::size_t i = 1; i + 1 < screen.size(); ++i) {
    SCOPED_TRACE(i);
    // Frames of one and of two steps alternate; the car's screen position must not notice.
    EXPECT_LT(std::fabs(screen[i + 1].x - 2.0f * screen[i].x + screen[i - 1].x), 0.05f);
    EXPECT_LT(std::fabs(screen[i + 1].y - 2.0f * screen[i].y + screen[i - 1].y), 0.05f);
  }
}

}  // namespace
}  // namespace airtime
