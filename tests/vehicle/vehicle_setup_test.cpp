// Creation and start of the vehicle controller: its helper nodes and friction material, the speed limit and
// drive ceiling, the wheels' measurements and roles, sounds, and the public operations of its set-up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game_components.h"
#include "platform/math_expect.h"
#include "vehicle/vehicle_fixture.h"

namespace airtime {
namespace {

using test::isNear;

// Builds small vehicles and compares the fields the controller derives with worked numbers. Start
// takes place in the first simulated step, so the usual order is to create the vehicle, change its
// public fields or add sound sources, run 0.01 s and then read the results; a field set after that
// step would miss start. Two tests take another way in: one walks the bound fields of a bare
// controller, the other loads a car from JSON. Tables drop the engine before each case, so
// vehicles of earlier cases take no part. The later tests also call public operations on a vehicle
// that has already started.
class VehicleSetup : public VehicleTest {};

// The names of every field that the vehicle's data model lists, which scene files and the other components
// use to reach them.
const char* const kDataModel[] = {
    "wheels", "maxDrive", "forceMaxSpeed", "gearLength", "maxGears", "gear", "autoShift", "shiftDelay", "brake",
    "brakeFactor", "maxSteer", "steerSpeed", "crabSteer", "susCenterOfMass", "startCenterOfMass",
    "centerOfMassOffset", "hasEngine", "ignition", "canSink", "sinkSpeed", "density", "ai", "flipDegrees",
    "stopFlip", "downForceFactor", "flipOverFactor", "avoidRollOver", "gravityFactor", "canCrash", "hitDieSpeed",
    "canBoost", "boostType", "boost", "tempBoost", "boostBurnRate", "boostFillRate", "boostPower", "boostFlames",
    "boostFlameScaleFactor", "engine", "boostSnd", "boostStartSource", "boostStartSnd", "boostEndSnd", "reverseSnd",
    "hitSource", "hits", "crashSnd", "spinWhoosh", "clickSnds", "clickSource", "clickTimeSet", "clickFactor",
    "minPitch", "maxPitch", "pitchT", "engineDirection", "bilateralEngineSound", "volumeFactor", "sparks", "shadow",
    "steeringWheel", "undertrayColliders", "frictionColliders", "camFollow", "camForward", "camBack", "camZoom",
    "camAngleChange", "debugTeleport", "resetRotation", "axisAssist", "accelInput", "gasInput", "brakeInput",
    "steerInput", "verticalInput", "boostButton", "boostButtonDown", "boostButtonUp", "boostButtonPrev",
    "ebrakeInput", "ebrakeButton", "ebrakeButtonDown", "ebrakePrev", "accelConstant", "brakeConstant", "velMag",
    "angVelMag", "angVel", "speedConstant", "crabConstant", "forwardSpeed", "sideSpeed", "upSpeed", "otherVelocity",
    "normalDot", "upDot", "rightDot", "forwardDot", "spawnTime", "fixedDelta", "lastValidYPos", "allGrounded",
    "allDrivenGrounded", "oneDrivenGrounded", "oneGrounded", "wasGrounded", "onlyOneGrounded", "oneEBrakeGrounded",
    "steerGrounded", "inAirPrev", "allWheelsPopped", "balanceGrounded", "groundedTimer", "normalAverage",
    "lastNormal", "susMax", "averageWheelRadius", "averageSusDistance", "stopBrake", "ebrakeTimer", "drive",
    "maxSpeed", "tempMaxSpeed", "driveFactor", "wheelTorque", "steer", "tempSteer", "targetSteer", "shifting",
    "shiftDir", "shiftTimer", "wantsToBeOn", "flip", "maxFlipSpeed", "flipAmount", "flips", "horFlipAxis",
    "vertFlipAxis", "rollFlipAxis", "targetLean", "turnVar", "bikeTurn", "driftTorque", "downForce",
    "initialAngularDrag", "rotDot", "prevRotDot", "angVelRelative", "wantsToBoost", "boosting", "boostStopTime",
    "boostChain", "initialBoostPower", "boostFlameScale", "crashing", "rollCrash", "colliding", "colTime", "camRoll",
    "inWater", "initialDensity", "drifting", "driftingActual", "driftTimer", "endDriftTimer", "driftDist", "score",
    "tempScore", "airTimer", "airDistance", "airHeight", "leaveAirTime", "leaveAirPos", "engineTime", "targetPitch",
    "tempPitch", "pitchLerp", "camDot", "clickTime", "slip", "crabby", "tempCrab", "norm", "tempNorm",
    "wheelColliders", "groundedCenterOfMass", "initialShadowPos", "groundedShadowNearClip", "groundedShadowFarClip",
    "initialShadowAspect", "delta", "rb",
};

// Gathers the names a component hands to a field visitor and ignores the values. It has an
// overload for each kind of field, since a binding reaches the one that matches its type.
class NameCollector final : public FieldVisitor {
 public:
  // A multiset keeps repeats, so a field bound twice gives a count of 2 where a set would hide it.
  std::multiset<std::string> names;
  void visit(std::string_view n, bool&) override { names.emplace(n); }
  void visit(std::string_view n, int&) override { names.emplace(n); }
  void visit(std::string_view n, float&) override { names.emplace(n); }
  void visit(std::string_view n, std::string&) override { names.emplace(n); }
  void visit(std::string_view n, Vector2&) override { names.emplace(n); }
  void visit(std::string_view n, Vector3&) override { names.emplace(n); }
  void visit(std::string_view n, Color&) override { names.emplace(n); }
  void visit(std::string_view n, EnumField&) override { names.emplace(n); }
  void visit(std::string_view n, ReferenceField&) override { names.emplace(n); }
  void visit(std::string_view n, ArrayField&) override { names.emplace(n); }
  void visit(std::string_view n, RecordField&) override { names.emplace(n); }
};

// The check runs both ways: each listed name must be bound exactly once, and the total must equal
// the length of the list. A newly bound field therefore fails the size check until its name is
// added to kDataModel, and a removed or renamed one fails by name.
TEST_F(VehicleSetup, EveryFieldOfTheDataModelIsBoundOnceByItsName) {
  // The controller stands alone here, without a node, a world or a step, because only its bindings
  // are read.
  VehicleParent vehicle;
  NameCollector collector;
  vehicle.visitFields(collector);
  for (const char* name : kDataModel) EXPECT_EQ(collector.names.count(name), 1u) << name;
  EXPECT_EQ(collector.names.size(), std::size(kDataModel)) << "no field beyond the data model";
}

// The references are ids, and some point forward: the vehicle lists "wheel" and the wheel names
// "visible" before those nodes appear in the text. The rear of the test shows that they were
// resolved, because start reached the wheel's collider through them.
TEST_F(VehicleSetup, ASceneFileSetsTheVehicleAndItsWheelsByName) {
  writeAsset("car.json", R"({"nodes": [
    {"id": "car", "name": "Car", "components": [
      {"type": "RigidBody", "mass": 900},
      {"type": "VehicleParent", "maxDrive": 80, "gearLength": 2, "wheels": ["wheel"], "frictionColliders": []}],
     "children": [
      {"id": "wheel", "name": "Wheel", "components": [
        {"type": "WheelCollider", "radius": 0.44},
        {"type": "CarWheelColScript", "driven": true, "visualWheel": "visible", "width": 0.2}]},
      {"id": "visible", "name": "Visible", "components": [{"type": "CarWheelScript", "car": "car"}]}]}]})");
  // The component types have to be registered before the load, since the file refers to them only
  // by name.
  registerGameComponents(engine().registry());
  engine().scenes().loadFile(assets_.path() / "car.json");
  runSeconds(0.01);
  ASSERT_EQ(engine().scenes().lastError(), "");
  Node* car = world().findByName("Car");
  ASSERT_NE(car, nullptr);
  VehicleParent* v = car->getComponent<VehicleParent>();
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->maxDrive, 40) << "80 divided by the gear length at start";
  // That is 192, worked out from the 80 in the file; the divided value of 40 would give 96. The
  // limit thus uses the drive ceiling as it was before start divides it.
  EXPECT_FLOAT_EQ(v->maxSpeed, 2 * 80 * 0.1f * 0.6f * 20);
  ASSERT_EQ(v->wheelColliders.size(), 1u);
  ASSERT_TRUE(v->wheelColliders[0]);
  EXPECT_FLOAT_EQ(v->wheelColliders[0]->radius, 0.44f);
  // A single driven wheel leaves the factor at 1, like the one-wheeler in the drive factor table.
  EXPECT_FLOAT_EQ(v->driveFactor, 1);
}

// No step is run, so what is checked here exists as soon as the component has been added, before
// start.
TEST_F(VehicleSetup, CreationMakesTheTwoHelperFramesAndTheFrictionMaterial) {
  TestVehicle v = vehicle(car());
  VehicleParent& c = *v.controller;
  ASSERT_TRUE(c.crabby);
  ASSERT_TRUE(c.norm);
  EXPECT_NE(c.crabby.get(), c.norm.get());
  for (Node* helper : {c.crabby.get(), c.norm.get()}) {
    // Both helpers are children of the vehicle with an identity local pose, so they begin aligned
    // with its own frame and move with it.
    EXPECT_EQ(helper->parent(), &v.node());
    EXPECT_EQ(helper->localPosition(), Vector3::zero());
    EXPECT_EQ(helper->localRotation(), Quaternion::identity());
  }
  // The temp references name the same two nodes, not further copies, so moving a node through one
  // reference shows through the other.
  EXPECT_EQ(c.tempCrab.get(), c.crabby.get());
  EXPECT_EQ(c.tempNorm.get(), c.norm.get());
  ASSERT_NE(c.fricMat, nullptr);
}

// With gear length 2 and no forced limit, the speed is 2 × 60 × 0.1 × 0.6 × 20 = 144 and the
// ceiling 60 / 2 = 30. A forced limit of 50 replaces only the speed: the ceiling is still divided
// by the gear length. A forced limit of 0 means none.
TEST_F(VehicleSetup, SpeedLimitAndDriveCeilingAtStart) {
  struct {
    float gearLength, forceMaxSpeed, maxSpeed, maxDrive;
  } cases[] = {{1, 0, 72, 60}, {2, 0, 144, 30}, {1, 50, 50, 60}, {2, 50, 50, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gear length " << c.gearLength << " forced " << c.forceMaxSpeed);
    engine_.reset();
    TestVehicle v = vehicle(car());
    v.controller->gearLength = c.gearLength;
    v.controller->forceMaxSpeed = c.forceMaxSpeed;
    runSeconds(0.01);
    EXPECT_FLOAT_EQ(v.controller->maxSpeed, c.maxSpeed);
    EXPECT_FLOAT_EQ(v.controller->tempMaxSpeed, c.maxSpeed);
    EXPECT_FLOAT_EQ(v.controller->maxDrive, c.maxDrive);
  }
}

// The expected values fit 8 / (3 × driven wheels), with the count held to 4 and the result to 1.
// Four give 8 / 12 = 2/3 and three give 8/9, while two would give 4/3 and so stay at 1. Six count
// as four, otherwise they would give 4/9.
TEST_F(VehicleSetup, DriveFactorFollowsTheNumberOfDrivenWheels) {
  auto wheelsDriven = [](int count, int driven) {
    std::vector<WheelLayout> layout;
    // The wheels stand in one line, at z = 1, 0, -1 and so on, and the first ones are the driven
    // ones.
    for (int i = 0; i < count; ++i) layout.push_back({{0, 0, 1.0f - i}, i < driven});
    return layout;
  };
  struct {
    const char* what;
    int wheels, driven;
    float expected;
  } cases[] = {
      {"four-wheel drive", 4, 4, 2.0f / 3.0f}, {"six-wheel drive counts as four", 6, 6, 2.0f / 3.0f},
      {"three driven of four", 4, 3, 8.0f / 9.0f}, {"rear-wheel drive", 4, 2, 1},
      {"a bike driving both wheels", 2, 2, 1}, {"a one-wheeler", 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = vehicle(wheelsDriven(c.wheels, c.driven));
    runSeconds(0.01);
    EXPECT_TRUE(isNear(v.controller->driveFactor, c.expected, 1e-6f));
  }
  TestVehicle v = vehicle(car());
  runSeconds(0.01);
  // The car drives all four wheels until here, so taking one away leaves three and the factor goes
  // from 2/3 to 8/9.
  v.roles[0]->driven = false;
  v.controller->RecalculateDriveFactor();
  EXPECT_TRUE(isNear(v.controller->driveFactor, 8.0f / 9.0f, 1e-6f)) << "recounted when scene logic asks";
}

// The averages are running ones, so the order of the wheels matters and the last wheel weighs
// half. The distances give 0.2, 0.25, 0.325 and 0.3625, where a plain mean would be 0.325; the
// radii end at 0.415 instead of 0.37.
TEST_F(VehicleSetup, WheelsAreMeasuredAndABackwardsWheelIsMirrored) {
  std::vector<WheelLayout> layout = car();
  layout[0].suspensionDistance = 0.2f;
  layout[1].suspensionDistance = 0.3f;
  layout[2].suspensionDistance = 0.4f;
  layout[3].suspensionDistance = 0.4f;
  layout[0].radius = 0.3f;
  layout[3].radius = 0.5f;
  // Only this wheel is turned round, so the checks on wheels 0 and 1 together show that the
  // mirroring is decided for each wheel.
  layout[1].backwards = true;
  // An undriven wheel is still measured: leaving it out would make the average distance 0.325.
  layout[2].driven = false;
  TestVehicle v = vehicle(layout);
  v.controller->startCenterOfMass = {0.1f, 0.7f, -0.2f};
  v.controller->centerOfMassOffset = 0.05f;
  runSeconds(0.01);
  VehicleParent& c = *v.controller;
  EXPECT_FLOAT_EQ(c.susMax, 0.4f);
  // A running average: 0.2, then (0.2 + 0.3) / 2, then with each 0.4.
  EXPECT_TRUE(isNear(c.averageSusDistance, 0.3625f, 1e-6f));
  // Only the height is replaced, by minus the average distance minus the offset, which is -0.4125;
  // x and z come from the start centre of mass.
  EXPECT_TRUE(isNear(c.groundedCenterOfMass, {0.1f, -0.3625f - 0.05f, -0.2f}, 1e-6f)) << "ignores the start y";
  EXPECT_TRUE(isNear(c.averageWheelRadius, 0.415f, 1e-6f)) << "0.3, then 0.32, 0.33 and with 0.5 0.415";
  EXPECT_EQ(v.roles[1]->invert, true);
  EXPECT_EQ(v.roles[0]->invert, false);
  ASSERT_EQ(c.wheelColliders.size(), 4u);
  // The cached colliders keep the order of the wheels, so one index serves both lists.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(c.wheelColliders[i].get(), v.wheels[i]);
}

// Reads the wheels' motor torque after start, just before the controller's first physics step writes it.
class MotorTorqueProbe final : public Component {
 public:
  std::vector<WheelCollider*> wheels;
  std::vector<float> seen;
  // One below the vehicle's order makes the probe run ahead of the controller in the same step,
  // although it is created after the vehicle.
  int executionOrder() const override { return execution_order::kVehicle - 1; }
  void onPhysicsStep() override {
    // Only the first step counts; in later ones the controller has already written its own torque.
    if (!seen.empty()) return;
    for (WheelCollider* w : wheels) seen.push_back(w->motorTorque);
  }
};

TEST_F(VehicleSetup, DrivenWheelsStartWithASmallMotorTorque) {
  TestVehicle v = vehicle(car(false, true));
  auto& probe = world().createNode("Probe").addComponent<MotorTorqueProbe>();
  probe.wheels = v.wheels;
  runSeconds(0.01);
  // The layout lists the front wheels first, so the two driven rear wheels are the last two
  // values.
  EXPECT_EQ(probe.seen, (std::vector<float>{0, 0, 10, 10}));
}

// Boost needs all three sources. Without the engine sound the two boost sources do not help, and
// the boost loop without the start source is not enough either.
TEST_F(VehicleSetup, EngineAndBoostNeedTheirSoundSources) {
  struct {
    const char* what;
    bool engine, boostLoop, boostStart, hasEngine, canBoost;
  } cases[] = {
      {"no engine sound", false, true, true, false, false},
      {"engine without boost sounds", true, false, false, true, false},
      {"engine without the boost start source", true, true, false, true, false},
      {"everything", true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = vehicle(car());
    Node& sounds = v.node().addChild("Sounds");
    if (c.engine) v.controller->engine = sounds.addComponent<AudioSource>();
    if (c.boostLoop) v.controller->boostSnd = sounds.addComponent<AudioSource>();
    if (c.boostStart) v.controller->boostStartSource = sounds.addComponent<AudioSource>();
    runSeconds(0.01);
    EXPECT_EQ(v.controller->hasEngine, c.hasEngine);
    EXPECT_EQ(v.controller->canBoost, c.canBoost);
    EXPECT_FLOAT_EQ(v.controller->boostPower, c.canBoost ? 0.3f : 0.0f);
    // The initial copy is 0 as well when boost is refused, so it holds the power after start's
    // decision and not the 0.3 set at creation.
    EXPECT_FLOAT_EQ(v.controller->initialBoostPower, v.controller->boostPower);
  }
}

// Only the upper bound is tried: 3 becomes 1.5 in the copy.
TEST_F(VehicleSetup, DensityIsClampedIntoItsInitialCopyOnly) {
  TestVehicle v = vehicle(car());
  v.controller->density = 3;
  runSeconds(0.01);
  EXPECT_FLOAT_EQ(v.controller->initialDensity, 1.5f);
  // Start leaves density alone; out of water the frame update only lets it settle slowly back.
  EXPECT_GT(v.controller->density, 2.99f);
}

TEST_F(VehicleSetup, DriftBoostStartsWithEmptyMeters) {
  TestVehicle v = vehicle(car());
  // The type has to be set before the first step, because the meters are emptied for it during
  // start.
  v.controller->boostType = 3;
  runSeconds(0.01);
  EXPECT_FLOAT_EQ(v.controller->boost, 0);
  EXPECT_FLOAT_EQ(v.controller->tempBoost, 0);
}

TEST_F(VehicleSetup, FrictionCollidersShareTheVehiclesOwnMaterial) {
  TestVehicle v = vehicle(car());
  auto* shell = v.node().getComponent<BoxCollider>();
  // The empty entry checks that start passes over a missing collider in the list.
  v.controller->frictionColliders = {shell, nullptr};
  runSeconds(0.01);
  // The collider holds the very same material object, so a later change to the vehicle's friction
  // reaches it without another assignment.
  EXPECT_EQ(shell->sharedMaterial(), v.controller->fricMat);
}

TEST_F(VehicleSetup, DopplerLevelReachesTheVehiclesAndWheelsSources) {
  TestVehicle v = vehicle(car());
  Node& sounds = v.node().addChild("Sounds");
  VehicleParent& c = *v.controller;
  c.engine = sounds.addComponent<AudioSource>();
  c.boostSnd = sounds.addComponent<AudioSource>();
  c.boostStartSource = sounds.addComponent<AudioSource>();
  c.crashSnd = sounds.addComponent<AudioSource>();
  CarWheelScript& skids = *v.visuals[0];
  skids.screech = skids.node().addComponent<AudioSource>();
  skids.hitSnd = skids.node().addComponent<AudioSource>();
  CarWheelScript& silent = *v.visuals[1];
  // Set before the step, since start decides by this flag whether to touch the wheel's screech.
  silent.doesSkid = false;
  silent.screech = silent.node().addComponent<AudioSource>();
  runSeconds(0.01);
  for (AudioSource* s : {c.engine.get(), c.boostSnd.get(), c.boostStartSource.get(), c.crashSnd.get(),
                         skids.screech.get(), skids.hitSnd.get()}) {
    EXPECT_FLOAT_EQ(s->dopplerLevel, 0) << "set to 0 at start";
  }
  EXPECT_FLOAT_EQ(silent.screech->dopplerLevel, 1) << "a wheel that never skids keeps its screech as it is";
  // The same operation works after start too and reaches both the vehicle's own sources and those
  // on its wheels.
  c.SetDoppler(0.5f);
  EXPECT_FLOAT_EQ(c.engine->dopplerLevel, 0.5f);
  EXPECT_FLOAT_EQ(skids.hitSnd->dopplerLevel, 0.5f);
}

// No time passes between the first toggles, so the checks see the wish change while the engine
// state stays as it was. The second toggle restores the wish before a frame could act on it, which
// leaves the engine running for the second half.
TEST_F(VehicleSetup, ToggleIgnitionSwitchesTheWishOfASinkingVehicleAndTheEngineOfAnyOther) {
  TestVehicle v = settledCar();
  VehicleParent& c = *v.controller;
  c.ToggleIgnition();
  EXPECT_FALSE(c.wantsToBeOn);
  EXPECT_TRUE(c.ignition) << "the frame update turns the wish into the engine state";
  c.ToggleIgnition();
  EXPECT_TRUE(c.wantsToBeOn);

  // Without sinking the toggle acts on the engine state directly, with no frame needed in between.
  c.canSink = false;
  c.ToggleIgnition();
  EXPECT_FALSE(c.ignition);
  // Full pedal for half a second gives the frame updates time to start the engine again if they
  // were going to. The car stands on the ground, so torque at its wheels would show as forward
  // speed.
  hub().globalAccel = 1;
  runSeconds(0.5);
  EXPECT_FALSE(c.ignition) << "an engine the player switched off stays off";
  EXPECT_FLOAT_EQ(v.wheels[0]->motorTorque, 0);
  EXPECT_LT(v.forwardSpeed(), 0.01f);
  c.ToggleIgnition();
  EXPECT_TRUE(c.ignition);
}

}  // namespace
}  // namespace airtime
