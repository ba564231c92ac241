// The frame update on a real car: the jump score and its banking, the upright reset, drowning in water, the
// reverse whine in frozen time, the boost rule sets started, held, burnt and chained through the button, and
// the boost meter filled by jumps, landings and drifts.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio.h"
#include "vehicle/vehicle_fixture.h"

namespace airtime {
namespace {

class VehicleFrameUpdate : public VehicleTest {
 protected:
  VehicleFrameUpdate() {
    hub().resetButtonStatic = "Reset";
    hub().respawnButtonStatic = "Respawn";
    hub().spawnPoint = {5, 2, 0};
    hub().spawnRot = Vector3::forward();
  }
  void frame() { runSeconds(0.01); }
  void press(const char* button) {
    engine().input().setButton(button, true);
    frame();
  }
  void release(const char* button) {
    engine().input().setButton(button, false);
    frame();
  }

  // Engine, boost and reverse sources: with them the car has an engine and can boost.
  static void addSounds(TestVehicle& v) {
    auto source = [&v](const char* name) { return &v.node().addChild(name).addComponent<AudioSource>(); };
    v.controller->engine = source("Engine");
    v.controller->boostSnd = source("Boost");
    v.controller->boostStartSource = source("Boost Start");
    v.controller->reverseSnd = source("Reverse");
  }

  // A car on the track with its sounds and a rule set, rolling forward under full pedal.
  TestVehicle boostingCar(int type) {
    TestVehicle v = settledCar([type](TestVehicle& t) {
      addSounds(t);
      t.controller->boostType = type;
    });
    hub().globalAccel = 1;
    runSeconds(0.5);
    return v;
  }
};

TEST_F(VehicleFrameUpdate, AJumpScoresAfterATenthOfASecondAndLandingBanksItTimesTheChain) {
  struct {
    int chain;
    float multiplier;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "chain " << c.chain);
    engine_.reset();
    ControlScript::shared = hubValues();
    TestVehicle v = settledCar();
    VehicleParent& car = *v.controller;
    car.boostChain = c.chain;  // no boost sources: nothing resets the chain
    v.body->setVelocity({0, 6, 0});  // thrown up from where it stands: about 0.9 s in the air
    float before = car.score, jump = 0;
    bool landed = false;
    // The frame after the wheels touch down banks the jump; its score stops growing then.
    for (int i = 0; i < 200 && !landed; ++i) {
      float airTimeBefore = car.airTimer;
      frame();
      if (jump > 0 && car.tempScore == 0) {
        landed = true;
        EXPECT_TRUE(car.oneGrounded);
        EXPECT_FLOAT_EQ(car.score - before, jump * c.multiplier);
      } else {
        if (airTimeBefore <= 0.1f) {
          EXPECT_FLOAT_EQ(car.tempScore, 0) << "nothing in the first 0.1 s";
        }
        jump = car.tempScore;
      }
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(jump, 0);
  }
}

TEST_F(VehicleFrameUpdate, AFallThatDidNotStartOnTheGroundScoresNothing) {
  // Made in the air, or put back in the air as the hub does after a fall out of the world: neither has a
  // take-off point, so neither fall is a jump.
  struct {
    const char* what;
    std::function<TestVehicle()> placeInTheAir;
  } cases[] = {
      {"made 3 m up",
       [this] {
         track();
         return vehicle(car(), {0, 3, 0});
       }},
      {"put back 3 m up",
       [this] {
         TestVehicle v = settledCar();
         v.body->movePosition({0, 3, 0});
         v.controller->DropStunts();
         return v;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    ControlScript::shared = hubValues();
    TestVehicle v = c.placeInTheAir();
    VehicleParent& car = *v.controller;
    float before = car.score;
    bool fell = false;
    for (int i = 0; i < 150; ++i) {
      frame();
      fell = fell || !car.oneGrounded;
      EXPECT_EQ(car.tempScore, 0);
      EXPECT_EQ(car.airDistance, 0);
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(car.oneGrounded);
    EXPECT_EQ(car.score, before);
  }
}

TEST_F(VehicleFrameUpdate, UprightResetActsWhenPitchOrRollRoundsHalfToEvenToSomethingButZero) {
  struct {
    Vector3 tilt;
    bool resets;
  } cases[] = {{{0, 0, 0.3f}, false}, {{0, 0, 359.6f}, true}, {{20, 0, 0}, true}, {{0, 0, 30}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tilt.x << ", " << c.tilt.z);
    engine_.reset();
    ControlScript::shared = hubValues();
    hub().resetButtonStatic = "Reset";
    hub().spawnPoint = {5, 2, 0};
    hub().spawnRot = Vector3::forward();
    TestVehicle v = settledCar();
    v.body->moveRotation(euler(c.tilt));
    v.controller->crashing = true;
    float drivenAt = v.controller->lastValidYPos;
    press("Reset");
    Vector3 p = v.node().position();
    EXPECT_EQ(v.controller->crashing, !c.resets);
    if (c.resets) {
      EXPECT_FLOAT_EQ(p.x, 5);
      EXPECT_NEAR(p.y, drivenAt + 1, 0.05f);
      EXPECT_LT(v.body->velocity().magnitude(), 0.2f);
    } else {
      EXPECT_NEAR(p.x, 0, 0.05f);
    }
  }
}

TEST_F(VehicleFrameUpdate, RespawnPutsACrashedCarBackAtTheSpawnPoint) {
  TestVehicle v = settledCar();
  v.controller->crashing = true;
  press("Respawn");
  EXPECT_FALSE(v.controller->crashing);
  EXPECT_NEAR(distance(v.node().position(), {5, 2, 0}), 0, 0.05f);
}

TEST_F(VehicleFrameUpdate, InWaterFromDensityOneTheEngineDrownsAfterAboutFiveSeconds) {
  TestVehicle v = settledCar();
  v.controller->inWater = true;
  int frames = 0;
  while (v.controller->ignition && frames < 1000) {
    frame();
    ++frames;
  }
  EXPECT_NEAR(frames * 0.01, 5.0, 0.05);
  EXPECT_NEAR(v.controller->density, 1.5f, 0.002f);
}

TEST_F(VehicleFrameUpdate, ReverseWhinePlaysInReverseAndIsSilentInFrozenTime) {
  TestVehicle v = settledCar(addSounds);
  hub().globalAccel = -1;
  runSeconds(2.0);
  ASSERT_EQ(v.controller->gear, -1);
  AudioSource& whine = *v.controller->reverseSnd;
  EXPECT_TRUE(whine.enabled());
  EXPECT_GT(whine.volume, 0);
  world().time().setTimeScale(0);
  frame();
  EXPECT_FLOAT_EQ(whine.volume, 0);
  world().time().setTimeScale(1);
  hub().globalAccel = 1;
  runSeconds(3.0);
  EXPECT_GT(v.controller->gear, 0);
  EXPECT_FALSE(whine.enabled());
}

TEST_F(VehicleFrameUpdate, PlainBoostStartsOnAPartMeterCostsOnePercentBurnsPerFrameAndStopsOnRelease) {
  TestVehicle v = boostingCar(0);
  VehicleParent& car = *v.controller;
  car.boost = 0.5f;
  press("Boost");
  ASSERT_TRUE(car.boosting);
  EXPECT_NEAR(car.boost, 0.5f - 0.01f - 0.001f, 1e-5f);
  runSeconds(0.1);
  EXPECT_NEAR(car.boost, 0.5f - 0.01f - 0.011f, 1e-5f) << "0.0001 per game millisecond";
  EXPECT_GT(car.maxSpeed, car.tempMaxSpeed);
  release("Boost");
  EXPECT_FALSE(car.boosting);
  EXPECT_FLOAT_EQ(car.boostPower, car.initialBoostPower);
  frame();
  EXPECT_FLOAT_EQ(car.maxSpeed, car.tempMaxSpeed) << "the limit follows at the next frame's start";
}

// canBoost guards the stop as it guards the start: a vehicle that may not boost leaves its boost state alone.
TEST_F(VehicleFrameUpdate, ABoostIsStoppedOnlyWhileTheVehicleCanBoost) {
  TestVehicle v = boostingCar(0);
  VehicleParent& car = *v.controller;
  car.boost = 0.5f;
  press("Boost");
  ASSERT_TRUE(car.boosting);
  car.canBoost = false;
  car.boostPower = 2.0f;
  release("Boost");
  EXPECT_FALSE(car.wantsToBoost);
  EXPECT_TRUE(car.boosting);
  EXPECT_FLOAT_EQ(car.boostPower, 2.0f) << "the plain boost's power is not reset either";
  car.canBoost = true;
  frame();
  EXPECT_FALSE(car.boosting);
  EXPECT_FLOAT_EQ(car.boostPower, car.initialBoostPower);
}

TEST_F(VehicleFrameUpdate, BurstNeedsAFullMeterAndRunsOnAfterReleaseUntilEmpty) {
  TestVehicle v = boostingCar(2);
  VehicleParent& car = *v.controller;
  car.boost = 0.99f;
  press("Boost");
  EXPECT_FALSE(car.boosting);
  release("Boost");
  car.boost = 1;
  press("Boost");
  ASSERT_TRUE(car.boosting);
  release("Boost");
  EXPECT_TRUE(car.boosting) << "a burst goes on without the button";
  car.boost = 0.02f;
  runSeconds(0.3);
  EXPECT_FLOAT_EQ(car.boost, 0);
  EXPECT_FALSE(car.boosting);
}

TEST_F(VehicleFrameUpdate, ChainBoostRefillsFromAFullSecondMeterWithABonusAndAGrace) {
  TestVehicle v = boostingCar(1);
  VehicleParent& car = *v.controller;
  press("Boost");
  ASSERT_TRUE(car.boosting);
  EXPECT_EQ(car.boostChain, 1);
  EXPECT_FLOAT_EQ(car.tempBoost, 0);
  car.boost = 0.0015f;
  car.tempBoost = 1;
  float before = car.score;
  frame();
  EXPECT_FLOAT_EQ(car.boost, 1);
  EXPECT_EQ(car.boostChain, 2);
  EXPECT_NEAR(car.score - before, 200, 0.5f) << "100 × (old chain + 1)";
  release("Boost");
  runSeconds(0.15);
  EXPECT_TRUE(car.boosting) << "runs on for 200 game milliseconds";
  runSeconds(0.1);
  EXPECT_FALSE(car.boosting);
  EXPECT_EQ(car.boostChain, 0);
}

TEST_F(VehicleFrameUpdate, DriftBoostMetersStartEmptyEmptyOnStraightDrivingAndAFullSecondMeterStartsInTheAir) {
  TestVehicle v = boostingCar(3);
  VehicleParent& onGround = *v.controller;
  onGround.boost = 1;
  onGround.tempBoost = 0.5f;
  frame();
  EXPECT_FLOAT_EQ(onGround.boost, 0);
  EXPECT_FLOAT_EQ(onGround.tempBoost, 0);

  engine_.reset();
  ControlScript::shared = hubValues();
  TestVehicle flying = vehicle(car());  // nothing below: in the air
  addSounds(flying);
  flying.controller->boostType = 3;
  frame();
  VehicleParent& air = *flying.controller;
  EXPECT_FLOAT_EQ(air.boost, 0) << "the drift boost starts empty";
  air.tempBoost = 1;
  frame();
  EXPECT_FLOAT_EQ(air.boost, 1);
  press("Boost");
  ASSERT_TRUE(air.boosting);
  EXPECT_EQ(air.boostChain, 1);
  EXPECT_FLOAT_EQ(air.tempBoost, 0);
  frame();
  EXPECT_NEAR(air.boostPower, air.initialBoostPower + 0.01f, 1e-6f);
}

TEST_F(VehicleFrameUpdate, AJumpFillsTheBoostMeterInTheAirAndAgainOnLanding) {
  TestVehicle v = settledCar(addSounds);
  VehicleParent& car = *v.controller;
  car.boost = 0.2f;
  // Thrown up and forward off the ground: about a second in the air.
  v.body->setVelocity({0, 6, 8});
  float inAir = car.boost, beforeLanding = car.boost, jump = 0;
  bool landed = false;
  // The frame that banks the jump is the landing (the one after the wheels touch down).
  for (int i = 0; i < 300 && !landed; ++i) {
    float meter = car.boost, points = car.tempScore;
    frame();
    if (points > 0 && car.tempScore == 0) {
      landed = true;
      beforeLanding = meter;
      jump = points;
    } else if (car.airTimer <= 0.1f) {
      inAir = car.boost;
    }
  }
  ASSERT_TRUE(landed);
  ASSERT_GT(jump, 10.0f);
  SCOPED_TRACE(testing::Message() << "meter " << inAir << " at take-off, " << beforeLanding << " before landing, "
                                  << car.boost << " after; the jump scored " << jump);
  EXPECT_GT(beforeLanding, inAir + 0.002f) << "filled while airborne";
  // The plain boost banks a ten-thousandth of the jump's points.
  EXPECT_NEAR(car.boost - beforeLanding, jump * 0.0001f, 2e-4f);
  EXPECT_GT(car.boost - beforeLanding, 0.0005f);
}

TEST_F(VehicleFrameUpdate, ADriftFillsTheBoostMeterAsItScores) {
  TestVehicle v = settledCar(addSounds);
  VehicleParent& car = *v.controller;
  car.boost = 0.2f;
  // Thrown sideways at speed: it slides for a few tenths of a second and the drift scores on for 0.5 s more.
  v.body->setVelocity({7, 0, 12});
  float score = car.score;
  bool drifted = false;
  for (int i = 0; i < 100; ++i) {
    frame();
    drifted = drifted || car.driftingActual;
  }
  ASSERT_TRUE(drifted);
  EXPECT_GT(car.score, score);
  // About 0.006 from this short drift; nothing else fills the plain boost on the ground.
  EXPECT_GT(car.boost, 0.2f + 0.002f);
}

TEST_F(VehicleFrameUpdate, NoBoostStartsOutOfGearCrashedWithTheEngineOffOrWithoutSounds) {
  struct {
    const char* what;
    bool sounds;
    std::function<void(VehicleParent&)> spoil;
  } cases[] = {
      {"neutral", true, [](VehicleParent& c) { c.autoShift = false; c.gear = 0; }},
      {"reverse", true, [](VehicleParent& c) { c.autoShift = false; c.gear = -1; }},
      {"crashed", true, [](VehicleParent& c) { c.crashing = true; }},
      {"engine off", true, [](VehicleParent& c) { c.wantsToBeOn = false; }},
      {"no boost sounds", false, [](VehicleParent&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    ControlScript::shared = hubValues();
    bool sounds = c.sounds;
    TestVehicle v = settledCar([sounds](TestVehicle& t) {
      if (sounds) addSounds(t);
    });
    hub().globalAccel = 1;
    runSeconds(0.3);
    c.spoil(*v.controller);
    frame();
    v.controller->boostButton = true;  // a crashed car reads no buttons; whoever drives it holds this one
    press("Boost");
    runSeconds(0.1);
    EXPECT_FALSE(v.controller->boosting);
    if (!c.sounds) {
      EXPECT_FALSE(v.controller->canBoost);
      EXPECT_FLOAT_EQ(v.controller->boostPower, 0);
    }
  }
}

}  // namespace
}  // namespace airtime
