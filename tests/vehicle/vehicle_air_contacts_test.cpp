// A vehicle in the air and against things: the flip torque and the flip count at two step lengths, nothing
// while crashing, crashes on body and capsule contacts with their exceptions, roof landings, one body-impact
// sound per 0.2 s from all but the last clip, `colliding` when one of two contacts ends, and water volumes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "platform/audio.h"
#include "platform/math_expect.h"
#include "platform/particles.h"
#include "platform/touch_controls.h"
#include "vehicle/vehicle_fixture.h"
#include "wheels/wheel_enhance.h"

namespace airtime {
namespace {

using test::isNear;

// Holds the body's pitch rate about its right axis before the vehicle's step reads it.
class PitchSpinner : public Component {
 public:
  RigidBody* body = nullptr;
  float rate = 0.0f;  // rad/s
  void onPhysicsStep() override { body->setAngularVelocity(body->node().right() * rate); }
};

class VehicleAirAndContacts : public VehicleTest {
 protected:
  // A car floating in the air with nothing under it.
  TestVehicle floatingCar(Vector3 position = {0, 20, 0}, Quaternion rotation = Quaternion::identity()) {
    TestVehicle v = vehicle(car(), position, rotation);
    v.body->setUseGravity(false);
    return v;
  }
  Node& wall(const std::string& tag = "Untagged", int layer = 0) {
    Node& n = world().createNode("Wall");
    n.setPosition({0, 20, 5});
    n.setTag(tag);
    n.setLayer(layer);
    n.addComponent<BoxCollider>().setSize({10, 10, 1});
    return n;
  }
  Ref<AudioClip> clip(const std::string& name) {
    return dynamic_cast<AudioClip*>(&engine().assets().assetAt("sounds/" + name + ".synth", typeid(AudioClip)));
  }
};

TEST_F(VehicleAirAndContacts, FirstAirStepPushesWithTenAtZeroRateAnd49AtFullPitchInput) {
  struct {
    float pitchInput, expected;
  } cases[] = {{0, 10}, {1, 49}, {-1, -49}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitchInput);
    engine_.reset();
    ControlScript::shared = hubValues();
    TestVehicle v = floatingCar();
    hub().globalAnalog = {c.pitchInput, 0};
    runSeconds(0.02);  // the first step ends by lifting the rate limit that the start leaves at 0
    EXPECT_FLOAT_EQ(v.controller->flip.x, c.expected);
  }
}

TEST_F(VehicleAirAndContacts, PitchInputTurnsTheCarInTheAirButNotWhileCrashing) {
  for (bool crashing : {false, true}) {
    SCOPED_TRACE(crashing ? "crashing" : "flying");
    engine_.reset();
    ControlScript::shared = hubValues();
    TestVehicle v = floatingCar();
    v.controller->crashing = crashing;
    hub().globalAnalog = {1, 0};
    runSeconds(0.3);
    float pitchRate = dot(v.body->angularVelocity(), v.node().right());
    if (crashing) {
      EXPECT_EQ(v.controller->flip, Vector3::zero());
      EXPECT_NEAR(v.body->angularVelocity().magnitude(), 0.0f, 1e-3f);
    } else {
      EXPECT_GT(pitchRate, 3.0f) << "towards the asked 7 rad/s";
    }
  }
}

TEST_F(VehicleAirAndContacts, FlipsCountAtTheHubStepAndNeedTwiceTheTurnAtTwiceTheStep) {
  struct {
    float step;  // seconds
    double seconds;
    bool crashing;
    int flips;
  } cases[] = {
      // A steady backflip of 360° a second: 1.2 s is 432°, 2.2 s is 792°.
      {0.01f, 1.2, false, 1}, {0.01f, 2.2, false, 2}, {0.02f, 1.2, false, 0}, {0.02f, 2.2, false, 1},
      {0.01f, 2.2, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " s steps for " << c.seconds << " s" << (c.crashing ? ", crashing" : ""));
    engine_.reset();
    ControlScript::shared = hubValues();
    hub().fixedDelta = c.step * 100.0f;
    TestVehicle v = floatingCar();
    v.controller->crashing = c.crashing;
    auto& spinner = world().createNode("Spinner").addComponent<PitchSpinner>();
    spinner.body = v.body;
    spinner.rate = 2.0f * kPi;
    world().time().setFixedDeltaTime(c.step);
    runFrames(static_cast<int>(c.seconds / c.step + 0.5), 1.0 / c.step);
    EXPECT_EQ(v.controller->flips, c.flips);
  }
}

TEST_F(VehicleAirAndContacts, BodyAndCapsuleHitsInTheAirCrashUnlessTheWallIsExempt) {
  struct {
    const char* what;
    std::string tag;
    int layer;
    bool capsuleAhead;
    float speed;
    bool crashes, rollCrash;
  } cases[] = {
      {"body into a plain wall", "Untagged", 0, false, 3, true, false},
      {"body into a Roll Camera wall", "Roll Camera", 0, false, 3, true, true},
      {"body into a Dynamic Object", "Dynamic Object", 0, false, 3, false, false},
      {"body into a layer-8 wall", "Untagged", 8, false, 3, false, false},
      {"capsule head-on at 8 m/s", "Untagged", 0, true, 8, false, false},
      {"capsule head-on at 12 m/s", "Untagged", 0, true, 12, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    ControlScript::shared = hubValues();
    wall(c.tag, c.layer);
    TestVehicle v = floatingCar();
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
    bool rolled = false;
    for (int i = 0; i < 100; ++i) {
      runSeconds(0.01);
      rolled = rolled || v.controller->rollCrash;
    }
    EXPECT_EQ(v.controller->crashing, c.crashes);
    EXPECT_EQ(rolled, c.rollCrash);
    if (c.crashes) {
      // The crash hands the controls over and stops the air torques: the jump is lost.
      EXPECT_TRUE(v.controller->ai);
      EXPECT_EQ(v.controller->maxFlipSpeed, 0.0f);
      EXPECT_EQ(v.controller->flips, 0);
    }
  }
}

TEST_F(VehicleAirAndContacts, LandingOnTheRoofCrashesUnlessTheGroundIsExempt) {
  struct {
    std::string tag;
    int layer;
    bool crashes;
  } cases[] = {{"Untagged", 0, true}, {"Dynamic Object", 0, false}, {"Untagged", 8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " on layer " << c.layer);
    engine_.reset();
    ControlScript::shared = hubValues();
    track();
    Node& ground = *world().findByName("Track");
    ground.setTag(c.tag);
    ground.setLayer(c.layer);
    TestVehicle v = vehicle(car(), {0, 1.5f, 0}, euler(0, 0, 180));
    bool groundedAtLanding = false, landed = false;
    for (int i = 0; i < 150; ++i) {
      runSeconds(0.01);
      if (!landed && v.controller->colliding) groundedAtLanding = v.controller->oneGrounded;
      landed = landed || v.controller->colliding;
    }
    EXPECT_LT(v.node().up().y, -0.9f) << "lies on its roof";
    EXPECT_TRUE(landed);
    EXPECT_FALSE(groundedAtLanding) << "no wheel touched the ground as the roof landed";
    EXPECT_EQ(v.controller->crashing, c.crashes);
  }
}

TEST_F(VehicleAirAndContacts, BodyHitsPlayOneSoundPer0point2SecondsFromAllButTheLastClip) {
  TestVehicle v = floatingCar();
  Node& sound = v.node().addChild("Hit Sound");
  auto& source = sound.addComponent<AudioSource>();
  Node& holder = v.node().addChild("Sparks Holder");
  auto& sparks = holder.addChild("Sparks").addComponent<ParticleSystem>();
  v.controller->hitSource = source;
  v.controller->sparks = sparks.node();
  v.controller->hits = {clip("body_hit_1"), clip("body_hit_2"), clip("body_hit_3")};
  Node& target = wall();
  runSeconds(0.01);

  Collision hit;
  hit.collider = target.getComponent<BoxCollider>();
  hit.relativeVelocity = {0, 0, -5};
  hit.contacts.push_back({{0, 20, 4.5f}, {0, 0, -1}, v.node().getComponent<BoxCollider>(), hit.collider});
  auto bump = [&] {
    source.stop();
    v.controller->onContactBegin(hit);
    return source.isPlaying();
  };

  EXPECT_TRUE(bump());
  EXPECT_TRUE(sparks.isPlaying());
  EXPECT_TRUE(isNear(holder.position(), Vector3{0, 20, 4.5f}, 1e-4f)) << "the sparks fly from the contact";
  runSeconds(0.1);
  EXPECT_FALSE(bump()) << "0.1 s after the first";
  runSeconds(0.15);
  EXPECT_FALSE(bump()) << "0.25 s after the first but 0.15 s after the second: the wait restarted";
  runSeconds(0.21);
  EXPECT_TRUE(bump());

  std::set<std::string> played;
  for (int i = 0; i < 40; ++i) {
    runSeconds(0.21);
    ASSERT_TRUE(bump());
    played.insert(source.clip->path());
  }
  EXPECT_EQ(played, (std::set<std::string>{"sounds/body_hit_1.synth", "sounds/body_hit_2.synth"}));
}

TEST_F(VehicleAirAndContacts, OneOfTwoContactsEndingClearsCollidingUntilTheNextPersistingContact) {
  // A wheel-less body resting across two blocks.
  Node& front = world().createNode("Front Block");
  front.setPosition({0, 0.5f, 1.5f});
  front.addComponent<BoxCollider>().setSize({2, 1, 1});
  Node& back = world().createNode("Back Block");
  back.setPosition({0, 0.5f, -1.5f});
  back.addComponent<BoxCollider>().setSize({2, 1, 1});
  TestVehicle v = vehicle({}, {0, 1.3f, 0});
  runSeconds(1.0);
  ASSERT_TRUE(v.controller->colliding);

  world().destroy(front);
  runSeconds(0.01);
  EXPECT_FALSE(v.controller->colliding) << "the front block's contact ended";
  runSeconds(0.01);
  EXPECT_TRUE(v.controller->colliding) << "the back block still touches";
}

TEST_F(VehicleAirAndContacts, ALayerFourVolumeSetsInWaterAndTheCarSinksUntilItLeaves) {
  track();
  Node& water = world().createNode("Pool");
  water.setLayer(4);
  water.setPosition({0, 1, 0});
  auto& volume = water.addComponent<BoxCollider>();
  volume.setSize({10, 3, 10});
  volume.setTrigger(true);
  Node& other = world().createNode("Mist");  // a trigger on another layer changes nothing
  other.setPosition({30, 1, 0});
  auto& mist = other.addComponent<BoxCollider>();
  mist.setSize({10, 3, 10});
  mist.setTrigger(true);

  TestVehicle v = vehicle(car());
  runSeconds(1.0);
  EXPECT_TRUE(v.controller->inWater);
  float sunk = v.controller->density;
  EXPECT_GT(sunk, 1.05f) << "sinking raises the density";

  v.body->movePosition({30, 0.5f, 0});
  runSeconds(0.5);
  EXPECT_FALSE(v.controller->inWater);
  EXPECT_LT(v.controller->density, sunk) << "settles back outside";
}

// Each of the body's colliders enters and leaves a volume on its own (the wheels' tyres among them): the car is
// in the water while any part of it is.
TEST_F(VehicleAirAndContacts, TheCarIsInTheWaterWhileAnyOfItsCollidersIs) {
  Node& water = world().createNode("Pool");
  water.setLayer(4);
  water.setPosition({0, 20, -2});  // z from -4 to 0
  auto& volume = water.addComponent<BoxCollider>();
  volume.setSize({10, 10, 4});
  volume.setTrigger(true);
  TestVehicle v = floatingCar();
  struct {
    const char* what;
    float z;  // of the car, whose shell runs from z - 2 to z + 2 and whose rear tyres reach z - 1.74 .. z - 1.06
    bool inWater;
  } cases[] = {{"rear half in", 0.0f, true},
               {"the rear tyres have left, the shell's tail is in", 1.8f, true},
               {"all out", 10.0f, false},
               {"back in", 0.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    v.body->movePosition({0, 20, c.z});
    runSeconds(0.1);
    EXPECT_EQ(v.controller->inWater, c.inWater);
  }
}

// The "PumpButton" touch button's release kicks the vehicle forward and up along the world's axes (whichever
// way it faces), and the subscription goes with the vehicle.
TEST_F(VehicleAirAndContacts, PumpButtonReleaseKicksTheVehicleUntilItIsGone) {
  Vector3 velocity[2];
  for (bool pumped : {false, true}) {
    engine_.reset();
    ControlScript::shared = hubValues();
    TouchButton& button = world().createNode("PumpButton").addComponent<TouchButton>();
    TestVehicle v = floatingCar({0, 20, 0}, angleAxis(90, Vector3::up()));  // facing +x
    runSeconds(0.02);
    v.body->setVelocity({12, 0, 0});
    if (pumped) button.onReleased.raise();
    runSeconds(0.01);
    velocity[pumped] = v.body->velocity();
    ASSERT_EQ(button.onReleased.size(), 1u);
    if (!pumped) continue;
    world().destroy(v.node());
    runSeconds(0.02);
    EXPECT_EQ(button.onReleased.size(), 0u);
    button.onReleased.raise();  // nothing left to call
  }
  // s = 12 m/s: an acceleration of 2 m/s² along +z for one 0.01 s step, an impulse of 4 N s up.
  EXPECT_NEAR(velocity[1].z - velocity[0].z, 0.02f, 0.002f);
  EXPECT_NEAR((velocity[1].y - velocity[0].y) * 400.0f, 4.0f, 0.1f);  // the fixture car weighs 400 kg
  EXPECT_NEAR(velocity[1].x, velocity[0].x, 1e-4f);
}

}  // namespace
}  // namespace airtime
