// The controller's standard form against the main one: a roof landing's crash that ends once a wheel touches,
// the brake axis working the service brake with manual gears, capsules that never crash it, the named axes with
// the axis assist, the capsules' push along what they touch, and the fields scene files may set on each form.
#include <gtest/gtest.h>

#include <string>

#include "game_components.h"
#include "platform/input.h"
#include "platform/material.h"
#include "platform/math_expect.h"
#include "platform/particles.h"
#include "vehicle/vehicle_fixture.h"
#include "vehicle/vehicle_parent_standard.h"
#include "wheels/wheel_enhance.h"

namespace airtime {
namespace {

using test::isNear;

enum class Form { Main, Standard };

const char* nameOf(Form form) { return form == Form::Main ? "VehicleParent" : "VehicleParent - Standard"; }

class VehicleStandard : public VehicleTest {
 protected:
  VehicleStandard() { ControlScript::shared = namedHub(); }

  // The hub's values with the axis names the standard form reads.
  static ControlValues namedHub() {
    ControlValues c = hubValues();
    c.accelAxisStatic = "Accel";
    c.gasAxisStatic = "Gas";
    c.brakeAxisStatic = "Brake";
    c.steerAxisStatic = "Horizontal";
    c.flipAxisStatic = "Vertical";
    return c;
  }
  void restart() {
    engine_.reset();
    ControlScript::shared = namedHub();
  }
  TestVehicle carOf(Form form, Vector3 position = {0, 0.5f, 0}, Quaternion rotation = Quaternion::identity()) {
    return form == Form::Main ? vehicle(car(), position, rotation)
                              : vehicle<VehicleParentStandard>(car(), position, rotation);
  }
  InputState& input() { return engine().input(); }
};

TEST_F(VehicleStandard, ARoofLandingsCrashEndsWhenAWheelTouchesOnTheStandardFormOnly) {
  for (Form form : {Form::Main, Form::Standard}) {
    SCOPED_TRACE(nameOf(form));
    restart();
    track();
    TestVehicle v = carOf(form, {0, 1.5f, 0}, euler(0, 0, 180));
    runSeconds(1.5);
    ASSERT_LT(v.node().up().y, -0.9f) << "lies on its roof";
    EXPECT_TRUE(v.controller->crashing);
    EXPECT_FALSE(v.controller->oneGrounded);

    // Turned back onto its wheels from outside: no recovery command, which would end any crash.
    v.body->moveRotation(Quaternion::identity());
    v.body->movePosition({0, 0.6f, 0});
    v.body->setVelocity(Vector3::zero());
    v.body->setAngularVelocity(Vector3::zero());
    runSeconds(1.0);
    ASSERT_GT(v.node().up().y, 0.9f);
    ASSERT_TRUE(v.controller->oneGrounded);
    EXPECT_EQ(v.controller->crashing, form == Form::Main);
    // The standard form's crash never took the controls or the engine.
    if (form == Form::Standard) {
      EXPECT_FALSE(v.controller->ai);
      EXPECT_TRUE(v.controller->ignition);
    }
  }
}

TEST_F(VehicleStandard, WithManualGearsTheBrakeWorksTheServiceBrakeOnTheStandardFormOnly) {
  // Front wheels steer, the rear ones take the hand brake; none drives, so no pedal drives either.
  for (Form form : {Form::Main, Form::Standard}) {
    SCOPED_TRACE(nameOf(form));
    restart();
    track();
    TestVehicle v = carOf(form);
    v.controller->autoShift = false;
    for (CarWheelColScript* roles : v.roles) roles->driven = false;
    runSeconds(1.5);
    v.body->setVelocity(v.node().forward() * 10.0f);
    // The same pedal: the touch hub's brake for the main form, the brake axis for the standard one.
    if (form == Form::Main) hub().globalBrake = 1.0f;
    else input().setAxis("Brake", 1.0f);
    runSeconds(0.05);
    float front = v.wheels[0]->brakeTorque, rear = v.wheels[2]->brakeTorque;
    if (form == Form::Standard) {
      // |brakeConstant| × 70 × brake, and a little more below 10 m/s.
      EXPECT_GE(front, 70.0f);
      EXPECT_LT(front, 75.0f);
      EXPECT_GE(rear, 70.0f);
      EXPECT_FALSE(v.controller->ebrakeButton);
    } else {
      EXPECT_EQ(front, 0.0f) << "the pedal is the hand brake here, and a hand-brake wheel holds the car";
      EXPECT_TRUE(isNear(rear, 75.0f * 0.44f / 0.34f, 1e-2f)) << "the hand brake's torque";
      EXPECT_TRUE(v.controller->ebrakeButton);
    }
    runSeconds(1.0);
    EXPECT_LT(v.forwardSpeed(), 8.0f) << "either way the car slows";
  }
}

TEST_F(VehicleStandard, AWheelsCapsuleHittingAWallHeadOnCrashesOnlyTheMainForm) {
  struct {
    const char* what;
    bool capsuleAhead;
    float speed;
    bool mainCrashes, standardCrashes;
  } cases[] = {
      {"body into the wall", false, 3, true, true},
      {"capsule head-on at 12 m/s", true, 12, true, false},
  };
  for (const auto& c : cases) {
    for (Form form : {Form::Main, Form::Standard}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << nameOf(form));
      restart();
      Node& wall = world().createNode("Wall");
      wall.setPosition({0, 20, 5});
      wall.addComponent<BoxCollider>().setSize({10, 10, 1});
      TestVehicle v = carOf(form, {0, 20, 0});
      v.body->setUseGravity(false);
      if (c.capsuleAhead) {
        Node& bumper = v.node().addChild("Bumper Capsule");
        bumper.setLocalPosition({0, 0.1f, 2.5f});
        auto& capsule = bumper.addComponent<CapsuleCollider>();
        capsule.setDirection(CapsuleCollider::Axis::X);
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        bumper.addComponent<WheelEnhance>();
      }
      runSeconds(0.01);
      v.body->setVelocity({0, 0, c.speed});
      runSeconds(1.0);
      EXPECT_EQ(v.controller->crashing, form == Form::Main ? c.mainCrashes : c.standardCrashes);
    }
  }
}

TEST_F(VehicleStandard, ReadsTheNamedAxesAndMixesStickSteeringAndLeanOnTheGround) {
  struct {
    const char* what;
    bool keys;  // the names held as buttons (keys), or not (a stick)
    bool axisAssist;
    bool onGround;
    float steer, vertical;
  } cases[] = {
      {"a stick on the ground", false, true, true, 0.5f * 1.4f, 0.4f * 1.5f},
      {"keys on the ground", true, true, true, 0.5f, 0.4f},
      {"the assist switched off", false, false, true, 0.5f, 0.4f},
      {"a stick in the air", false, true, false, 0.5f, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    if (c.onGround) track();
    TestVehicle v = vehicle<VehicleParentStandard>(car(), c.onGround ? Vector3{0, 0.5f, 0} : Vector3{0, 20, 0});
    if (!c.onGround) v.body->setUseGravity(false);
    v.controller->axisAssist = c.axisAssist;
    v.controller->autoShift = false;
    runSeconds(1.0);
    input().setAxis("Horizontal", 0.5f);
    input().setAxis("Vertical", 0.4f);
    input().setButton("Horizontal", c.keys);
    input().setAxis("Accel", 0.3f);
    input().setAxis("Gas", 0.6f);
    input().setAxis("Brake", 0.2f);
    runSeconds(0.01);
    const VehicleParent& s = *v.controller;
    EXPECT_EQ(s.oneGrounded, c.onGround);
    EXPECT_TRUE(isNear(s.steerInput, c.steer, 1e-5f));
    EXPECT_TRUE(isNear(s.verticalInput, c.vertical, 1e-5f));
    EXPECT_FLOAT_EQ(s.accelInput, 0.3f);
    EXPECT_FLOAT_EQ(s.gasInput, 0.6f);
    EXPECT_FLOAT_EQ(s.brakeInput, 0.2f) << "positive while braking";
    EXPECT_FLOAT_EQ(s.brakeConstant, -0.2f);
  }
}

// Two cars floating side by side at 5 m/s, one told that its front-left wheel's capsule touches a box: the
// difference between them is the capsule's push, and the box takes the opposite.
TEST_F(VehicleStandard, ACapsuleTouchingSomethingPushesTheCarAlongIt) {
  struct {
    const char* what;
    bool wide;  // the capsule along the tread (its axis the local z), or the one above the axle
    bool driven, handBrakeWheel, handBrakeHeld;
    float accel;
    Vector3 change;  // the car's velocity change in the step, m/s
  } cases[] = {
      // 0.5 (the rolling speed's share) × 100 × 1.2 (the box's friction) N·s on 400 kg.
      {"a rolling wheel's tread climbs", true, false, false, false, 0, {0, 0.15f, 0}},
      // 1 × 10000 × 1.2 × 0.5 N for 0.01 s on 400 kg.
      {"a driven tread climbs with the pedal", true, true, false, false, 1, {0, 0.15f, 0}},
      {"the top of a wheel pulls against the pedal", false, true, false, false, 1, {0, 0, -0.15f}},
      {"a hand-brake wheel under the hand brake does nothing", true, true, true, true, 1, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    TestVehicle pushed = vehicle<VehicleParentStandard>(car(), {0, 20, 0});
    TestVehicle still = vehicle<VehicleParentStandard>(car(), {20, 20, 0});
    RigidBody& box = [&]() -> RigidBody& {
      Node& n = world().createNode("Box");
      n.setPosition({-40, 20, 0});
      n.addComponent<BoxCollider>();
      auto& b = n.addComponent<RigidBody>();
      b.setMass(100.0f);
      b.setUseGravity(false);
      return b;
    }();
    CapsuleCollider* capsule = nullptr;
    for (TestVehicle* v : {&pushed, &still}) {
      v->body->setUseGravity(false);
      v->controller->gravityFactor = 0.0f;  // the touching car counts as colliding, which stops the extra pull
      v->roles[0]->driven = c.driven;
      v->roles[0]->ebrake = c.handBrakeWheel;
      Node& n = v->roles[0]->node().addChild("Capsule");
      auto& made = n.addComponent<CapsuleCollider>();
      made.setDirection(c.wide ? CapsuleCollider::Axis::Z : CapsuleCollider::Axis::Y);
      made.setRadius(0.05f);
      n.addComponent<WheelEnhance>();
      if (v == &pushed) capsule = &made;
    }
    runSeconds(0.01);
    for (TestVehicle* v : {&pushed, &still}) v->body->setVelocity({0, 0, 5});
    input().setAxis("Accel", c.accel);
    input().setButton("EBrake", c.handBrakeHeld);
    runSeconds(0.01);  // the frame after the step measures the speed
    Collision touch;
    touch.contacts.push_back({capsule->node().position(), Vector3::up(), capsule, box.node().getComponent<BoxCollider>()});
    // An impulse acts at once, a force over the next step.
    Vector3 before = pushed.body->velocity() - still.body->velocity();
    pushed.controller->onContactStay(touch);
    runSeconds(0.01);
    Vector3 change = pushed.body->velocity() - still.body->velocity() - before;
    EXPECT_TRUE(isNear(change, c.change, 0.01f)) << change.x << ", " << change.y << ", " << change.z;
    EXPECT_TRUE(isNear(box.velocity(), -c.change * 4.0f, 0.04f)) << "the box has a quarter of the car's mass";
  }
}

TEST_F(VehicleStandard, OnlyTheStandardFormWritesTheTyreCurvesAndThenEveryStep) {
  for (Form form : {Form::Main, Form::Standard}) {
    SCOPED_TRACE(nameOf(form));
    restart();
    track();
    TestVehicle v = carOf(form);
    const float fromScene = v.wheels[0]->sidewaysFriction.extremumValue;
    runSeconds(1.5);
    float parked = v.wheels[0]->sidewaysFriction.extremumValue;
    v.body->setVelocity(v.node().forward() * 15.0f);
    runSeconds(0.2);
    float rolling = v.wheels[0]->sidewaysFriction.extremumValue;
    if (form == Form::Main) {
      EXPECT_EQ(parked, fromScene);
      EXPECT_EQ(rolling, fromScene);
    } else {
      // At rest on the track (friction 0.6) the tyre holds by 1.2 × 1000 / |v|²; rolling straight it has at most
      // 1.2 × 1000, a little less as it slides.
      EXPECT_GT(parked, 1.2f * 1000.0f / 5.0f);
      EXPECT_LE(rolling, 1.2f * 1000.0f);
      EXPECT_GT(rolling, 1.1f * 1000.0f);
    }
  }
}

TEST_F(VehicleStandard, TheEngineNeedsAllFourLoopsAndTheFlamesTakeTheBoostTypesMaterial) {
  Material plain, burst;
  struct {
    const char* what;
    bool allLoops;
    int boostType;
    bool hasEngine;
    const Material* flame;
  } cases[] = {
      {"four loops, boost type 2", true, 2, true, &burst},
      {"only the engine loop", false, 0, false, &plain},
      {"a boost type without a material keeps the flame's own", true, 3, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    ControlScript::shared.boostMaterials = {&plain, &plain, &burst};
    TestVehicle v = carOf(Form::Standard, {0, 20, 0});
    auto& s = static_cast<VehicleParentStandard&>(*v.controller);
    auto source = [&v](const char* name) { return &v.node().addChild(name).addComponent<AudioSource>(); };
    s.engine = source("Engine");
    s.boostSnd = source("Boost");
    s.boostStartSource = source("Boost Start");
    if (c.allLoops) {
      s.engineIdle = source("Idle");
      s.engineOpen = source("Open");
      s.engineIdleOpen = source("Idle Open");
    }
    s.boostType = c.boostType;
    auto& flame = v.node().addChild("Flame").addComponent<ParticleSystem>();
    s.boostFlames = {flame.node()};
    runSeconds(0.01);
    EXPECT_EQ(s.hasEngine, c.hasEngine);
    EXPECT_EQ(s.canBoost, c.hasEngine) << "no engine, no boost";
    EXPECT_EQ(flame.material.get(), c.flame);
  }
}

TEST_F(VehicleStandard, EachFormTakesItsOwnFieldsFromSceneFilesAndNoneOfTheOthers) {
  struct {
    Form form;
    const char* field;
    const char* value;
    bool taken;
  } cases[] = {
      {Form::Main, "hitDieSpeed", "12", true},
      {Form::Main, "engineIdle", "\"car\"", false},
      {Form::Standard, "engineIdle", "\"car\"", true},
      {Form::Standard, "maxDrive", "50", true},
      {Form::Standard, "hitDieSpeed", "12", false},
      {Form::Standard, "brakeFactor", "2", false},
      {Form::Standard, "clickSnds", "[]", false},
      {Form::Standard, "flipDegrees", "180", false},
      {Form::Standard, "wheelColliders", "[]", false},
      {Form::Standard, "steeringWheel", "\"car\"", false},
      {Form::Standard, "lastValidYPos", "1", false},
      {Form::Standard, "rb", "\"car\"", false},
      {Form::Standard, "singleAxle", "true", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << nameOf(c.form) << "." << c.field);
    restart();
    registerGameComponents(engine().registry());
    writeAsset("car.json", std::string(R"({"nodes": [{"id": "car", "name": "Car", "components": [
        {"type": "RigidBody"}, {"type": "AudioSource"},
        {"type": ")") + nameOf(c.form) + R"(", ")" + c.field + R"(": )" + c.value + "}]}]}");
    engine().scenes().loadFile(assets_.path() / "car.json");
    runSeconds(0.01);
    std::string error = engine().scenes().lastError();
    if (c.taken) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(std::string("/components/2/") + c.field), std::string::npos) << error;
      EXPECT_NE(error.find("no such field"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace airtime
