// The second family's controller: a two-wheeler whose wheels sit side by side handled as a car, its inputs from
// ControlScript2's touch values, the dive that replaces the flight-path turn, the kickstand's lean and the
// wheel caches it fills at start.
#include <gtest/gtest.h>

#include "input/control_script2.h"
#include "platform/math_expect.h"
#include "vehicle/vehicle_fixture.h"
#include "vehicle/vehicle_parent2.h"
#include "wheels/car_wheel_col_script2.h"
#include "wheels/car_wheel_script2.h"

namespace airtime {
namespace {

using test::isNear;

class SecondFamily : public VehicleTest {
 protected:
  SecondFamily() { resetHub(); }
  ~SecondFamily() override { ControlScript2::shared = ControlValues2{}; }

  static void resetHub() {
    ControlScript2::shared = ControlValues2{};
    static_cast<ControlValues&>(ControlScript2::shared) = hubValues();
    ControlScript2::shared.frameDelta = 10.0f;
  }
  void restart() {
    engine_.reset();
    ControlScript::shared = hubValues();
    resetHub();
  }
  TestVehicle secondCar(const std::vector<WheelLayout>& layout, Vector3 position = {0, 0.5f, 0}) {
    return vehicle<VehicleParent2, CarWheelColScript2, CarWheelScript2>(layout, position);
  }
  VehicleParent2& second(const TestVehicle& v) { return *static_cast<VehicleParent2*>(v.controller); }
  ControlValues2& hub2() { return ControlScript2::shared; }
};

TEST_F(SecondFamily, ATwoWheelerWithItsWheelsSideBySideIsHandledAsACar) {
  struct {
    const char* what;
    std::vector<WheelLayout> wheels;
    bool singleAxle;
  } cases[] = {
      {"side by side, each on its mount",
       {{{-0.8f, 0, 0}, true, true, false, 0.34f, 0.3f, false, true},
        {{0.8f, 0, 0}, true, true, false, 0.34f, 0.3f, false, true}},
       true},
      {"one behind the other, each on its mount",
       {{{0, 0, 1.2f}, true, true, false, 0.34f, 0.3f, false, true},
        {{0, 0, -1.2f}, true, false, false, 0.34f, 0.3f, false, true}},
       false},
      // The test measures the wheels' mounts, which here are the vehicle itself.
      {"side by side, straight under the body", {{{-0.8f, 0, 0}, true, true}, {{0.8f, 0, 0}, true, true}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    track();
    TestVehicle v = secondCar(c.wheels);
    v.body->setConstraints(kFreezeRotation);  // standing, whatever the layout
    v.controller->avoidRollOver = false;
    for (CarWheelColScript* roles : v.roles) roles->camber = 5.0f;
    for (CarWheelScript* visual : v.visuals) visual->suspensionType = 2;
    runSeconds(1.0);
    hub2().globalSteer = 1.0f;
    runSeconds(0.5);
    const VehicleParent2& s = second(v);
    ASSERT_TRUE(s.oneGrounded);
    EXPECT_EQ(s.singleAxle, c.singleAxle);
    // A car keeps its wheels' camber laws and the grounded centre of mass; a bike turns by leaning.
    EXPECT_EQ(v.visuals[0]->suspensionType, c.singleAxle ? 2 : 0);
    EXPECT_EQ(v.roles[0]->camber != 0.0f, c.singleAxle);
    EXPECT_EQ(v.body->centerOfMass(), c.singleAxle ? s.groundedCenterOfMass : s.startCenterOfMass);
    EXPECT_EQ(s.bikeTurn > 0.0f, !c.singleAxle);
  }
}

TEST_F(SecondFamily, ReadsTheSecondHubsTouchValuesAndNotTheFirstHubs) {
  track();
  TestVehicle v = secondCar(car());
  runSeconds(1.0);
  hub().globalAccel = 1.0f;  // the first hub's values are not this vehicle's
  hub().globalBrake = 1.0f;
  hub2().globalAccel = -0.5f;
  hub2().globalBrake = 0.7f;
  hub2().globalSteer = 0.4f;
  hub2().globalEbrake = true;
  runSeconds(0.01);
  const VehicleParent& s = *v.controller;
  EXPECT_FLOAT_EQ(s.accelInput, -0.5f);
  EXPECT_FLOAT_EQ(s.gasInput, 0.0f) << "the pedal's forward half";
  EXPECT_FLOAT_EQ(s.brakeInput, -0.7f);
  EXPECT_FLOAT_EQ(s.steerInput, 0.4f);
  EXPECT_FLOAT_EQ(s.ebrakeInput, 1.0f);
  EXPECT_TRUE(s.ebrakeButton);
}

TEST_F(SecondFamily, StartCachesEveryWheelsColliderAndScripts) {
  track();
  TestVehicle v = secondCar(car());
  runSeconds(0.01);
  const VehicleParent2& s = second(v);
  ASSERT_EQ(s.wheelCols.size(), 4u);
  ASSERT_EQ(s.wheelColScripts.size(), 4u);
  ASSERT_EQ(s.wheelScripts.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.wheelCols[i].get(), v.wheels[i]);
    EXPECT_EQ(static_cast<CarWheelColScript*>(s.wheelColScripts[i].get()), v.roles[i]);
    EXPECT_EQ(static_cast<CarWheelScript*>(s.wheelScripts[i].get()), v.visuals[i]);
  }
}

TEST_F(SecondFamily, ADiveFactorTipsTheNoseAlongTheFlightPathInPlaceOfTheStopRules) {
  struct {
    float diveFactor;
    float pitchRate;  // rad/s about the right axis after one step, flying straight ahead at 10 m/s
  } cases[] = {
      {0.0f, 0.0f},
      // (10, 0, 0) × 0.1 × 2 × (2 - 0) for one step of 0.01 s
      {2.0f, 0.04f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diveFactor);
    restart();
    TestVehicle v = secondCar(car(), {0, 20, 0});
    v.body->setUseGravity(false);
    v.body->setAngularDrag(0.0f);
    second(v).diveFactor = c.diveFactor;
    second(v).gravityFactor = 0.0f;
    runSeconds(0.01);
    v.body->setVelocity({0, 0, 10});
    v.body->setAngularVelocity(Vector3::zero());
    runSeconds(0.01);
    EXPECT_TRUE(isNear(dot(v.body->angularVelocity(), v.node().right()), c.pitchRate, 2e-3f));
  }
}

TEST_F(SecondFamily, OnAKickstandItLeansOnTheStandUnlessCrashed) {
  track();
  TestVehicle onGround = secondCar({{{0, 0, 1.2f}, true, true}, {{0, 0, -1.2f}, true}});
  TestVehicle inTheAir = secondCar({{{0, 0, 1.2f}, true, true}, {{0, 0, -1.2f}, true}}, {10, 20, 0});
  for (TestVehicle* v : {&onGround, &inTheAir}) {
    v->body->setConstraints(kFreezeRotation);
    second(*v).kickstand = true;
  }
  inTheAir.body->setUseGravity(false);
  runSeconds(1.0);
  VehicleParent2& standing = second(onGround);
  ASSERT_TRUE(standing.oneGrounded);
  EXPECT_TRUE(isNear(standing.targetLean, standing.normalAverage - standing.norm->right() * 0.3f, 1e-4f));
  // A crash in the air (a grounded wheel would end it) takes the stand's lean away.
  VehicleParent2& flying = second(inTheAir);
  EXPECT_TRUE(isNear(flying.targetLean, -flying.norm->right() * 0.3f, 1e-4f));
  flying.crashing = true;
  runSeconds(0.01);
  EXPECT_EQ(flying.targetLean, Vector3::zero());
}

}  // namespace
}  // namespace airtime
