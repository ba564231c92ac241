// The second wheel family and the alternative wheel of the main controller: the burnout rule, the capsules'
// grip by the brake axis, the frame looks of CarWheelScript2 and BKP_CarWheelScript, the sparks' carrier that
// finds its wheel a frame late, water that lifts only the second family, and skid marks on the second hub's time.
#include <gtest/gtest.h>

#include <vector>

#include "game_components.h"
#include "input/control_script2.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/math_expect.h"
#include "platform/mathf.h"
#include "vehicle/vehicle_parent2.h"
#include "wheels/bkp_car_wheel_script.h"
#include "wheels/car_wheel_col_script2.h"
#include "wheels/car_wheel_script2.h"
#include "wheels/spark_script2.h"
#include "wheels/tire_mark_script.h"
#include "wheels/water_script2.h"
#include "wheels/wheel_enhance2.h"
#include "wheels/wheel_fixture.h"
#include "wheels/wheel_rules.h"

namespace airtime {
namespace {

using test::isNear;

// Each row changes a few inputs of a common case, rpm 100 under torque 500, so a failure points at
// one branch of the rule. While rpm is below the torque, the target is minus the torque over three
// times the gear, scaled by throttle: 600 in manual third gives -600 / 9. The counter-drive gives
// -500 / 5 × 0.5 = -50. For a driven wheel the skid grows as 20 × (throttle − 0.5): 10 at full, 5
// at three quarters, 0 at half.
TEST(BurnoutRule, ASpinningWheelFollowsItsTorqueSlowlyAndSkidsUnderThrottle) {
  struct {
    const char* what;
    BurnoutInputs in;
    // Filled in the order keep, wheelLerp, wheelLerpAmount, forwardSkid. The amount also tells the
    // branches apart: 0.5 when the wheel follows its rpm, 0.1 when it follows its torque.
    SpinTarget out;
  } cases[] = {
      // rpm, motor torque, fixedDelta, grounded, driven, autoShift, gear, drive, forward, side, accel
      {"faster than its torque pushes: its rpm as usual", {2000, 500, 1, true, true, true, 1, 50, 10, 0, 1},
       {false, -2000 / 20.75f, 0.5f, 0}},
      {"spinning under torque on the ground", {100, 500, 1, true, true, true, 1, 50, 0, 0, 1},
       {false, -500.0f / 3, 0.1f, 10}},
      {"under three-quarter throttle", {100, 500, 1, true, true, true, 1, 50, 0, 0, 0.75f},
       {false, -500.0f / 3 * 0.75f, 0.1f, 5}},
      {"at half throttle no skid", {100, 500, 1, true, true, true, 1, 50, 0, 0, 0.5f},
       {false, -500.0f / 3 * 0.5f, 0.1f, 0}},
      {"rolling backwards while driving forwards: the counter-drive",
       {100, 500, 1, true, true, true, 1, 50, -4, 0, 1}, {false, -500.0f / 5 * 0.5f, 0.1f, 10}},
      {"rolling forwards in manual reverse: the counter-drive, by the gear",
       {100, 500, 1, true, true, false, -1, 50, 4, 0, 1}, {false, -500.0f / 5 * 0.5f, 0.1f, 10}},
      {"sliding sideways, no counter-drive", {100, 500, 1, true, true, true, 1, 50, -4, 3, 1},
       {false, -500.0f / 3, 0.1f, 10}},
      {"manual third gear divides the spin", {100, 600, 1, true, true, false, 3, 50, 0, 0, 1},
       {false, -600.0f / 9, 0.1f, 10}},
      {"an undriven wheel shows the torque without a skid", {100, 500, 1, true, false, true, 1, 50, 0, 0, 1},
       {false, -500.0f / 3, 0.1f, 0}},
      {"in the air it keeps what it had", {100, 500, 1, false, true, true, 1, 50, 0, 0, 1}, {true, 0, 0, 0}},
      {"half steps spin it more per unit", {100, 500, 0.5f, true, true, true, 1, 50, 0, 0, 1},
       {false, -500.0f / 3 * 0.5f * 3, 0.1f, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpinTarget t = burnoutSpinTarget(c.in);
    EXPECT_EQ(t.keep, c.out.keep);
    // A kept target has no meaningful numbers; the zeros in that row are fillers, so they are not
    // compared.
    if (c.out.keep) continue;
    EXPECT_TRUE(isNear(t.wheelLerp, c.out.wheelLerp, 1e-3f));
    EXPECT_FLOAT_EQ(t.wheelLerpAmount, c.out.wheelLerpAmount);
    EXPECT_FLOAT_EQ(t.forwardSkid, c.out.forwardSkid);
  }
}

// The brake axis scales a friction of 0.3, which grip 0.8 and width factor 1.1 then multiply: half
// brake gives 0.15 × 0.88 = 0.132. The held hand brake gives 0.5 × 0.88 = 0.44 even with automatic
// gears and no brake axis. Without friction the result is also not averaged.
TEST(SecondFamilyCapsules, GripInProportionToTheBrakeOnAManualVehicleOnly) {
  struct {
    const char* what;
    bool handBrakeWheelHeld, autoShift;
    float brakeAxis;
    CapsuleFriction friction;
  } cases[] = {
      {"manual gears, full brake", false, false, 1.0f, {0.3f * 0.8f * 1.1f, true}},
      {"manual gears, half brake", false, false, 0.5f, {0.15f * 0.8f * 1.1f, true}},
      {"manual gears, no brake", false, false, 0.0f, {0.0f, false}},
      {"automatic gears, full brake", false, true, 1.0f, {0.0f, false}},
      {"a hand-brake wheel under the hand brake", true, true, 0.0f, {0.5f * 0.8f * 1.1f, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapsuleFriction f = capsuleFriction2(0.8f, 1.1f, c.handBrakeWheelHeld, c.autoShift, c.brakeAxis);
    EXPECT_TRUE(isNear(f.friction, c.friction.friction, 1e-6f));
    EXPECT_EQ(f.averaged, c.friction.averaged);
  }
}

// Builds cars of either variant on top of the common wheel fixture and keeps the second hub's
// static values in step with the first's. Tests switch the controller off and write its fields
// themselves, so what they write stays put while the wheels read it.
class WheelVariants : public WheelTest {
 protected:
  WheelVariants() {
    // The hub values are static and outlive a test, so they start from defaults before the part
    // shared with the first hub is copied in.
    ControlScript2::shared = ControlValues2{};
    // Assigning through the base reference replaces just the fields both hubs have; those that
    // belong to the second hub alone keep their defaults.
    static_cast<ControlValues&>(ControlScript2::shared) = hubValues();
    // The axis name has to match the one the capsule test sets on the input, or its brake would
    // not reach the wheels.
    ControlScript2::shared.brakeAxisStatic = "Brake";
  }
  // Puts the defaults back so that mark templates, times and deltas written by one test do not
  // reach the next.
  ~WheelVariants() override { ControlScript2::shared = ControlValues2{}; }

  // A second-family car whose controller never runs.
  TestVehicle quietSecondCar(bool onTrack = true, Vector3 position = {0, 0.5f, 0}) {
    if (onTrack) track();
    TestVehicle v = vehicle<VehicleParent2, CarWheelColScript2, CarWheelScript2>(car(), position);
    v.controller->setEnabled(false);
    // With no track under it the car would fall; freezing the body holds it at the given position.
    if (!onTrack) v.body->setConstraints(kFreezeAll);
    return v;
  }
  TestVehicle quietCarOnBkpWheels(bool onTrack = true, Vector3 position = {0, 0.5f, 0}) {
    if (onTrack) track();
    TestVehicle v = vehicle<VehicleParent, CarWheelColScript, BKP_CarWheelScript>(car(), position);
    v.controller->setEnabled(false);
    if (!onTrack) v.body->setConstraints(kFreezeAll);
    return v;
  }
  // Takes the first family's type because the second family's wheel roles are passed through that
  // base too. The capsules hang under the roles' node and are entered in its wideCol and vertCol,
  // as the first family's helper does, but carry WheelEnhance2.
  void addCapsules2(CarWheelColScript& roles) {
    for (bool wide : {true, false}) {
      Node& n = roles.node().addChild(wide ? "Wide capsule" : "Vertical capsule");
      auto& capsule = n.addComponent<CapsuleCollider>();
      capsule.setDirection(wide ? CapsuleCollider::Axis::Z : CapsuleCollider::Axis::Y);
      n.addComponent<WheelEnhance2>();
      (wide ? roles.wideCol : roles.vertCol) = capsule;
    }
  }
};

// Runs the burnout rule through whole wheels, both second-family and BKP ones. The car first
// settles on the track, since a wheel in the air keeps its old target; then the inputs are written
// and two steps follow, one for the collider to gain rpm and one for the wheel to react.
TEST_F(WheelVariants, ADrivenWheelSpinningUnderTorqueOnTheGroundApproachesItsTargetAtATenthAndSkids) {
  struct {
    const char* what;
    bool second;  // CarWheelScript2 on VehicleParent2, or BKP_CarWheelScript on VehicleParent
    float forwardSpeed;
    float target;
  } cases[] = {
      {"CarWheelScript2", true, 0.0f, -500.0f / 3},
      {"BKP_CarWheelScript", false, 0.0f, -500.0f / 3},
      {"CarWheelScript2 rolling backwards", true, -3.0f, -500.0f / 5 * 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    // The first hub's values are static and not part of the engine, so each row sets them again
    // after the reset.
    ControlScript::shared = hubValues();
    TestVehicle v = c.second ? quietSecondCar() : quietCarOnBkpWheels();
    runSeconds(1.0);
    VehicleParent& car = *v.controller;
    // Full throttle makes the expected skid 10 and leaves the torque target unscaled. With a
    // positive drive, a forward speed of -3 selects the counter-drive.
    car.accelConstant = 1.0f;
    car.drive = 50.0f;
    car.forwardSpeed = c.forwardSpeed;
    CarWheelScript& wheel = *v.visuals[2];
    v.wheels[2]->motorTorque = 500.0f;
    v.wheels[2]->brakeTorque = 0.0f;
    // Starting from zero makes the later rotation a plain tenth of the target.
    wheel.wheelRot = 0.0f;
    step();  // the wheel collider spins up after the wheels' step: the wheel sees it in the next one
    // The rpm has to be under way but still below the torque of 500; above it the wheel would
    // follow its rpm instead and the expected target would not apply.
    ASSERT_GT(std::fabs(v.wheels[2]->rpm()), 1.0f);
    ASSERT_LT(std::fabs(v.wheels[2]->rpm()), 500.0f);
    // Shows that the first step left the rotation alone, so what is measured below comes from the
    // second step.
    ASSERT_EQ(wheel.wheelRot, 0.0f);
    step();
    EXPECT_TRUE(isNear(wheel.wheelLerp, c.target, 1e-2f));
    EXPECT_FLOAT_EQ(wheel.wheelLerpAmount, 0.1f);
    // From 0 towards -500 / 3 at 0.1 the rotation reaches about -16.7; for the wheel rolling
    // backwards the target of -50 gives -5.
    EXPECT_TRUE(isNear(wheel.wheelRot, c.target * 0.1f, 1e-2f)) << "a tenth of the way in one unit";
    EXPECT_FLOAT_EQ(wheel.forwardSkid, 10.0f);
  }
}

// Checks the capsule rule from input to material: the axis and button go through the input, and
// the result is read from the wide capsule's physics material after one step.
TEST_F(WheelVariants, TheCapsulesOfAManualSecondFamilyCarGripWithTheBrakeAxis) {
  struct {
    const char* what;
    bool autoShift, handBrakeWheel, handBrakeHeld;
    float brakeAxis;
    float friction;  // times grip × wideFric
    CombineMode combine;
  } cases[] = {
      {"manual, full brake", false, false, false, 1.0f, 0.3f, CombineMode::Average},
      {"manual, half brake", false, false, false, 0.5f, 0.15f, CombineMode::Average},
      {"manual, no brake", false, false, false, 0.0f, 0.0f, CombineMode::Minimum},
      {"automatic, full brake", true, false, false, 1.0f, 0.0f, CombineMode::Minimum},
      {"automatic, a hand-brake wheel under the hand brake", true, true, true, 0.0f, 0.5f, CombineMode::Average},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = quietSecondCar();
    v.controller->autoShift = c.autoShift;
    CarWheelColScript& roles = *v.roles[2];
    roles.ebrake = c.handBrakeWheel;
    addCapsules2(roles);
    // Time for the set-up to give the capsules their controller, before the brake inputs are
    // applied.
    runSeconds(0.5);
    engine().input().setAxis("Brake", c.brakeAxis);
    engine().input().setButton("EBrake", c.handBrakeHeld);
    step();
    auto& enhance = *roles.wideCol->node().getComponent<WheelEnhance2>();
    EXPECT_EQ(enhance.carScript.get(), v.controller) << "the set-up names the vehicle's controller";
    // Grip and width factor are read from the wheel rather than written as numbers, so the row
    // states just the share that the brake contributes.
    EXPECT_TRUE(isNear(enhance.mat->dynamicFriction, c.friction * roles.grip * roles.wideFric, 1e-6f));
    EXPECT_EQ(enhance.mat->frictionCombine, c.combine);
  }
}

// Separates this wheel from the ones that measure compression: it places itself from the ground
// distance but leaves compression and the spring at their initial zeros.
TEST_F(WheelVariants, CarWheelScript2SitsOnTheGroundEveryFrameWithoutCompressionOrSprings) {
  TestVehicle v = quietSecondCar();
  CarWheelScript& wheel = *v.visuals[0];
  wheel.spring = wheel.node().addChild("Spring");
  runSeconds(2.0);
  std::vector<float> seen;
  for (int frame = 1; frame <= 3; ++frame) {
    // A different delta in each frame shows up in the wheel's own copy, so a skipped frame would
    // leave a repeated value in the list.
    ControlScript2::shared.delta = static_cast<float>(frame);
    step();
    seen.push_back(wheel.delta);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3})) << "every frame works";
  RaycastHit ground;
  const Collider& track = *world().findByName("Track")->getComponent<BoxCollider>();
  WheelCollider& collider = *v.wheels[0];
  ASSERT_TRUE(track.raycast(collider.node().position(), -collider.node().up(), ground, 2.0f));
  // The wheel drops below its collider by the distance to the ground less the radius: with a
  // radius of 0.3 and a ground distance of 0.4 it would sit at -0.1.
  EXPECT_TRUE(isNear(wheel.node().localPosition().y, collider.radius - ground.distance, 0.01f));
  EXPECT_FLOAT_EQ(wheel.compression, 0.0f) << "never measured";
  EXPECT_EQ(wheel.spring->localPosition(), Vector3::zero()) << "no spring parts";
}

// Compression here is the share of travel below the top, so 1 means fully extended, which is what
// a car hanging in the air must show. The spring parts are then checked against the wheel's own
// compression.
TEST_F(WheelVariants, BkpWheelsMeasureCompressionEveryFrameAndMoveTheirSpringsTheirOwnWay) {
  struct {
    const char* what;
    bool onTrack;
    float compression;  // -1: as the ground distance gives
  } cases[] = {{"on the ground", true, -1.0f}, {"in the air", false, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    ControlScript::shared = hubValues();
    // At a height of 20 and with its body frozen, the car has no ground within reach of its
    // wheels.
    TestVehicle v = quietCarOnBkpWheels(c.onTrack, c.onTrack ? Vector3{0, 0.5f, 0} : Vector3{0, 20, 0});
    CarWheelScript& wheel = *v.visuals[0];
    wheel.spring = wheel.node().addChild("Spring");
    wheel.swingSpring = wheel.node().addChild("Swing arm");
    v.controller->steer = 12;
    runSeconds(2.0);
    float expected = c.compression;
    if (expected < 0.0f) {
      RaycastHit ground;
      WheelCollider& collider = *v.wheels[0];
      const Collider& track = *world().findByName("Track")->getComponent<BoxCollider>();
      ASSERT_TRUE(track.raycast(collider.node().position(), -collider.node().up(), ground, 2.0f));
      // With a radius of 0.3 and a travel of 0.2, a ground distance of 0.4 gives 0.5; the clamp
      // covers a wheel pressed past the top or hanging past the end.
      expected = clamp01((ground.distance - collider.radius) / collider.suspensionDistance);
    }
    EXPECT_TRUE(isNear(wheel.compression, expected, 0.02f));
    // Full extension moves the spring down by 0.2 and brings the swing arm's angle from 10 degrees
    // to 0; the spring's yaw follows the controller's steer of 12.
    EXPECT_TRUE(isNear(wheel.spring->localPosition().y, wheel.compression * -0.2f, 1e-4f));
    EXPECT_TRUE(isNear(wheel.spring->localEulerAngles().y, 12.0f, 1e-3f));
    EXPECT_TRUE(isNear(wheel.swingSpring->localEulerAngles().x, 10.0f - 10.0f * wheel.compression, 1e-3f));
    EXPECT_FLOAT_EQ(wheel.node().localPosition().z, 1.4f) << "no shift along the wheel";
  }
}

TEST_F(WheelVariants, TheSparksCarrierFindsItsWheelOneFrameLateThenFollowsIt) {
  TestVehicle v = quietSecondCar();
  CarWheelScript& wheel = *v.visuals[0];
  // Far from the carrier's starting place at the origin, so staying and following cannot be
  // confused.
  wheel.sparkPos = {3, 4, 5};
  Node& carrier = world().createNode("Sparks");
  auto& sparks = carrier.addComponent<SparkScript2>();
  sparks.target = wheel.node();
  runSeconds(0.01);
  EXPECT_EQ(sparks.wheelScript.get(), &wheel);
  EXPECT_EQ(carrier.position(), Vector3::zero()) << "the frame it finds the wheel it stays";
  runSeconds(0.01);
  EXPECT_TRUE(isNear(carrier.position(), {3, 4, 5}, 1e-5f));
}

// Calls push directly on each collider instead of letting bodies fall into the water, then reads
// the vertical speed gained. The rows share one water and two bodies, so each row sets its own
// ignore flag and clears the speed.
TEST_F(WheelVariants, WaterOfTheSecondFamilyLiftsOnlyItsVehiclesAndKnowsItsCapsules) {
  physics().setGravity({0, -10, 0});
  Node& firstCar = world().createNode("First");
  firstCar.addComponent<BoxCollider>();
  auto& firstBody = firstCar.addComponent<RigidBody>();
  firstCar.addComponent<VehicleParent>().setEnabled(false);
  Node& secondCar = world().createNode("Second");
  // Set apart from the first car so that their boxes do not overlap and push each other.
  secondCar.setPosition({5, 0, 0});
  secondCar.addComponent<BoxCollider>();
  auto& secondBody = secondCar.addComponent<RigidBody>();
  secondCar.addComponent<VehicleParent2>().setEnabled(false);
  Node& capsuleNode = secondCar.addChild("Capsule");
  capsuleNode.setLocalPosition({0, 2, 0});
  auto& capsule = capsuleNode.addComponent<CapsuleCollider>();
  capsuleNode.addComponent<WheelEnhance2>();
  for (RigidBody* b : {&firstBody, &secondBody}) {
    b->setMass(100.0f);
    // Gravity stays set in the world but does not act on these bodies, so any vertical speed comes
    // from the water.
    b->setUseGravity(false);
  }
  auto& water = world().createNode("Water").addComponent<WaterScript2>();
  // Lets the new components start before the first push.
  runSeconds(0.01);
  struct {
    const char* what;
    Collider* collider;
    RigidBody* body;
    bool ignoreWheelColliders;
    // Gaining 0.02 m/s within 0.01 s is 2 m/s²; ignoring the wheel colliders triples the body's
    // lift to 0.06.
    float lift;  // m/s over one step
  } cases[] = {
      {"a main-family vehicle gets no lift", firstCar.getComponent<BoxCollider>(), &firstBody, false, 0.0f},
      {"a second-family vehicle does", secondCar.getComponent<BoxCollider>(), &secondBody, false, 0.02f},
      {"its capsule, ignored", &capsule, &secondBody, true, 0.0f},
      {"its body, three times", secondCar.getComponent<BoxCollider>(), &secondBody, true, 0.06f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the 0.02 gained in the second row would carry into the rows that use the same
    // body.
    c.body->setVelocity(Vector3::zero());
    water.ignoreWheelColliders = c.ignoreWheelColliders;
    water.push(*c.collider);
    runSeconds(0.01);
    EXPECT_TRUE(isNear(c.body->velocity().y, c.lift, 1e-4f));
  }
}

// Both hubs get the same mark template but different times, 100 and 7000, so the mark's timer
// tells which hub the wheel read.
TEST_F(WheelVariants, ASecondFamilyWheelsSkidMarkWaitsForTheSecondHubsMarkTime) {
  writeAsset("templates/mark.json", R"({"template": "Mark", "root": {"name": "Skid Mark", "components": [
               {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "TireMarkScript"}]}})");
  // Registered before the template is fetched, because its JSON names TireMarkScript by type.
  registerGameComponents(engine().registry());
  // The asset store hands out a const template while the hubs' fields take a plain pointer.
  Node* markTemplate = const_cast<Node*>(&engine().assets().templateAt("templates/mark.json"));
  hub().tireMark = markTemplate;
  hub().tireMarkTime = 100;
  ControlScript2::shared.tireMark = markTemplate;
  ControlScript2::shared.tireMarkTime = 7000;
  ControlScript2::shared.tireMarkQuality = 10;
  ControlScript2::shared.tireMarkLength = 100;
  TestVehicle v = quietSecondCar();
  CarWheelScript& wheel = *v.visuals[2];
  fitParts(wheel);
  runSeconds(1.0);
  // The controller is off, so this slip stays as written while the next 0.2 s lay the mark.
  v.controller->slip = 5;  // the wheel spins: it skids
  runSeconds(0.2);
  // The cast holds because quietSecondCar builds its visuals as CarWheelScript2.
  auto& second = static_cast<CarWheelScript2&>(wheel);
  // Both references are checked first, since the lines below dereference them.
  ASSERT_TRUE(second.curMark);
  ASSERT_TRUE(second.curMarkScript);
  EXPECT_EQ(second.curMarkScript.get(), second.curMark->getComponent<TireMarkScript>());
  EXPECT_EQ(second.curMarkMesh.get(), second.curMark->getComponent<MeshFilter>());
  // Still the full time after the mark has been laid, so its countdown has not begun.
  EXPECT_FLOAT_EQ(second.curMarkScript->timer, 7000.0f);
}

}  // namespace
}  // namespace airtime
