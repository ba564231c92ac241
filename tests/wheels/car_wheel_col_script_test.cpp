// The wheel collider set-up on real vehicles: roles by layout, remembered scene values, tyre and rim sizes,
// the friction capsules, caster and the straight hold of unsteered wheels.
#include <gtest/gtest.h>

#include "platform/math_expect.h"
#include "vehicle/vehicle_fixture.h"
#include "wheels/wheel_enhance.h"

namespace airtime {
namespace {

using test::isNear;

// Scene values are written after vehicle() and before the first runSeconds, because the set-up
// under test runs in that first step and remembers what it finds there.
class WheelColliderSetUp : public VehicleTest {
 protected:
  // Four wheels stand at z 1, 0, -1 and -2. Both flags are set on every wheel, so the wheel count
  // is the only difference between layouts.
  std::vector<WheelLayout> wheelsInLine(int count) {
    std::vector<WheelLayout> layout;
    for (int i = 0; i < count; ++i) layout.push_back({{0, 0, 1.0f - static_cast<float>(i)}, true, true});
    return layout;
  }

  // Two friction capsules under the wheel collider node, each with its WheelEnhance.
  void addCapsules(CarWheelColScript& roles, bool wide = true, bool vertical = true) {
    for (bool isWide : {true, false}) {
      // With vertical false only the wide capsule is made and vertCol stays as it was, which gives
      // the incomplete pair that CapsulesAreSizedOnlyAsAPair needs.
      if ((isWide && !wide) || (!isWide && !vertical)) continue;
      Node& n = roles.node().addChild(isWide ? "Wide capsule" : "Vertical capsule");
      // Each axis gets its own non-zero offset, so a test can tell which coordinates the set-up
      // changed and which it kept.
      n.setLocalPosition({0.05f, 0.02f, 0.03f});
      auto& capsule = n.addComponent<CapsuleCollider>();
      n.addComponent<WheelEnhance>();
      (isWide ? roles.wideCol : roles.vertCol) = capsule;
    }
  }
};

TEST_F(WheelColliderSetUp, LayoutDecidesSteeringAndCamberAtStart) {
  struct {
    const char* what;
    int wheels;
    bool steered;
    float camber;
  } cases[] = {
      {"a one-wheeler neither steers nor cambers its wheel", 1, false, 0},
      {"a bike keeps its steering but starts upright", 2, true, 0},
      {"a car keeps both", 4, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the engine gives each case a fresh world, so no vehicle from the previous case
    // lives on in it.
    engine_.reset();
    TestVehicle v = vehicle(wheelsInLine(c.wheels));
    for (CarWheelColScript* roles : v.roles) {
      // Both values start away from their cleared state, so a layout that clears them shows up as
      // true turning to false and 5 turning to 0.
      roles->inverseSteer = true;
      roles->camber = 5;
    }
    runSeconds(0.01);
    for (CarWheelColScript* roles : v.roles) {
      EXPECT_EQ(roles->steered, c.steered);
      EXPECT_EQ(roles->initialSteered, c.steered) << "remembered after the layout rule";
      EXPECT_EQ(roles->inverseSteer, c.steered);
      // inverseSteer was true going in, so for the one-wheeler a copy taken before the layout rule
      // would still be true here.
      EXPECT_EQ(roles->initialInverseSteer, c.steered);
      EXPECT_FLOAT_EQ(roles->camber, c.camber);
    }
  }
}

// A size that is too large ends 0.01 below its limit: width 0.5 becomes 0.34 - 0.01 = 0.33 and rim
// 0.3 becomes 0.25 - 0.01 = 0.24. The expected wideFric matches 1 + 0.1 × (width - 0.15) on the
// fitted width: 0.33 gives 1.018, while the unfitted 0.5 would give 1.035.
TEST_F(WheelColliderSetUp, TyreAndRimAreFittedInsideTheirRadiiAndGripIsRemembered) {
  struct {
    float width, rimWidth, poppedRadius, fittedWidth, fittedRim, wideFric;
  } cases[] = {
      {0.5f, 0.3f, 0.25f, 0.33f, 0.24f, 1.018f},   // both too wide for the 0.34 m wheel and its 0.25 m rim
      {0.2f, 0.1f, 0.25f, 0.2f, 0.1f, 1.005f},     // both fit
      {0.15f, 0.1f, 0.25f, 0.15f, 0.1f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " rim " << c.rimWidth);
    engine_.reset();
    TestVehicle v = vehicle(car());
    CarWheelColScript& roles = *v.roles[0];
    roles.width = c.width;
    roles.rimWidth = c.rimWidth;
    roles.poppedRadius = c.poppedRadius;
    roles.grip = 0.8f;
    roles.sideGrip = 0.7f;
    runSeconds(0.01);
    EXPECT_TRUE(isNear(roles.width, c.fittedWidth, 1e-6f));
    EXPECT_TRUE(isNear(roles.rimWidth, c.fittedRim, 1e-6f));
    EXPECT_TRUE(isNear(roles.wideFric, c.wideFric, 1e-6f));
    EXPECT_FLOAT_EQ(roles.initialRadius, 0.34f);
    EXPECT_FLOAT_EQ(roles.initialGrip, 0.8f);
    EXPECT_FLOAT_EQ(roles.initialSideGrip, 0.7f);
  }
}

TEST_F(WheelColliderSetUp, CapsulesAreSizedToTheWheelAndKnowTheirPoppedSize) {
  TestVehicle v = vehicle(car());
  CarWheelColScript& roles = *v.roles[0];
  roles.width = 0.2f;
  roles.rimWidth = 0.15f;
  roles.poppedRadius = 0.25f;
  addCapsules(roles);
  v.visuals[0]->setEnabled(false);  // its frame update would move the capsules along with the visible wheel
  runSeconds(0.01);
  CapsuleCollider& wide = *roles.wideCol;
  CapsuleCollider& vertical = *roles.vertCol;
  EXPECT_FLOAT_EQ(wide.radius(), 0.2f);
  EXPECT_FLOAT_EQ(vertical.radius(), 0.2f);
  EXPECT_FLOAT_EQ(wide.height(), 0.68f) << "the wheel's diameter";
  EXPECT_FLOAT_EQ(vertical.height(), 0.34f) << "the wheel's radius";
  EXPECT_TRUE(isNear(vertical.node().localPosition(), {0.05f, 0.17f, 0.03f}, 1e-6f)) << "raised by half the radius";
  EXPECT_TRUE(isNear(wide.node().localPosition(), {0.05f, 0.02f, 0.03f}, 1e-6f)) << "the wide one stays";
  WheelEnhance& wideEnhance = *wide.node().getComponent<WheelEnhance>();
  WheelEnhance& vertEnhance = *vertical.node().getComponent<WheelEnhance>();
  // The popped capsule takes its radius from rimWidth, 0.15, and its height from poppedRadius,
  // 0.25: doubled for the wide capsule, taken once for the vertical one.
  EXPECT_FLOAT_EQ(wideEnhance.poppedRadius, 0.15f);
  EXPECT_FLOAT_EQ(wideEnhance.poppedHeight, 0.5f) << "the rim's diameter";
  EXPECT_FLOAT_EQ(vertEnhance.poppedRadius, 0.15f);
  EXPECT_FLOAT_EQ(vertEnhance.poppedHeight, 0.25f) << "the rim's radius";
  EXPECT_EQ(wideEnhance.car.get(), &v.node());
  EXPECT_EQ(vertEnhance.car.get(), &v.node());
}

TEST_F(WheelColliderSetUp, CapsulesAreSizedOnlyAsAPair) {
  TestVehicle v = vehicle(car());
  CarWheelColScript& roles = *v.roles[0];
  roles.width = 0.2f;
  addCapsules(roles, true, false);
  runSeconds(0.01);
  EXPECT_FLOAT_EQ(roles.wideCol->radius(), 0.5f) << "left as it was";
  EXPECT_FLOAT_EQ(roles.wideCol->height(), 2.0f);
  // 1 + 0.1 × (0.2 - 0.15) = 1.005, so a missing partner skips the capsule sizing without ending
  // the set-up early.
  EXPECT_FLOAT_EQ(roles.wideFric, 1.005f) << "the rest of the set-up still runs";
}

TEST_F(WheelColliderSetUp, CasterCambersASteeredWheelAndUnsteeredWheelsAreHeldStraight) {
  track();
  TestVehicle v = vehicle(car());
  VehicleParent& c = *v.controller;
  c.steerSpeed = 100;  // the steer angle reaches its target in one frame
  v.roles[0]->caster = 10;
  runSeconds(0.6);
  c.steerInput = 1;
  runSeconds(0.02);
  // The expected camber rests on this angle: 10 × 30 / 100 = 3. If the steering had not arrived,
  // the camber check would fail for the wrong reason, so this one stops the test first.
  ASSERT_FLOAT_EQ(v.wheels[0]->steerAngle, 30);
  EXPECT_FLOAT_EQ(v.roles[0]->camber, 3) << "caster 10 at 30°";
  EXPECT_FLOAT_EQ(v.roles[1]->camber, 0) << "no caster, no camber change";
  // The angle is forced by hand on a wheel that does not steer; one step later it must be back at
  // 0, so outside writes to such a wheel do not last.
  v.wheels[2]->steerAngle = 15;
  runSeconds(0.01);
  EXPECT_FLOAT_EQ(v.wheels[2]->steerAngle, 0);
}

}  // namespace
}  // namespace airtime
