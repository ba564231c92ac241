// A car on real wheels driven through the control hub's values: drive and gears (automatic, and manual with
// the shift buttons and the over-rev cut), the speed limit, motor and brake torque on the wheels, the manual
// brake pedal's brakeFactor, steering, the hand-brake hold and the parking hold, crashes on hard wheel impacts,
// the sound level and the downhill push.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/camera_script.h"
#include "platform/math_expect.h"
#include "vehicle/vehicle_fixture.h"

namespace airtime {
namespace {

using test::isNear;

// Each test puts a car on level ground, a slope or a moving deck, writes the driver's input into
// `hub()` or straight into the controller, and advances the physics in steps of 0.01 s. It then
// reads the result from the controller's fields, the wheels' torques and the body's speed. A pedal
// value written to the hub reaches the wheels a step late, so checks made right after a pedal
// change run two steps first. Tests that loop over cases build a new world and new hub values for
// each case, so no pedal, gear or speed carries over.
class VehicleDriving : public VehicleTest {
 protected:
  // Pressed for one frame, then let go.
  void press(const char* button) {
    engine().input().setButton(button, true);
    step();
    engine().input().setButton(button, false);
    // Lets a frame see the button up. Without this step a second press() of the same button would
    // set it again before its release was noticed, and the two presses would look like one long
    // one.
    step();
  }
  // Handed to settledCar() as its configure step, or called from a longer one. With the automatic
  // gearbox off, a test can write `gear` directly and it stays there until a shift button is
  // pressed.
  static void manualGears(TestVehicle& v) { v.controller->autoShift = false; }
};

TEST_F(VehicleDriving, FullPedalDrivesForwardAndShiftsUpAtTheGearBands) {
  TestVehicle v = settledCar();
  VehicleParent& c = *v.controller;
  hub().globalAccel = 1;
  // Step at which the running shift began. The gear check in the loop comes before this is
  // updated, so a gear change is measured against the shift that caused it: begun at step 300, it
  // must show at step 320.
  int startedAt = -1;
  int shifts = 0;
  for (int i = 0; i < 1500; ++i) {
    int gearBefore = c.gear;
    step();
    if (c.gear != gearBefore) {
      ++shifts;
      EXPECT_EQ(c.gear, gearBefore + 1) << "only up-shifts while accelerating";
      EXPECT_EQ(i - startedAt, 20) << "a shift lasts shiftDelay physics steps";
    }
    // The timer stands at its full shiftDelay in the step that starts a shift, which is how the
    // loop recognises the start.
    if (c.shifting && c.shiftTimer == static_cast<float>(c.shiftDelay)) {
      startedAt = i;
      // Rounding up changes nothing about the limit, because 12 × gear is a whole number: at 12.01
      // m/s in first gear the ceiling is 13 and passes, at exactly 12 it is 12 and fails.
      EXPECT_GT(std::ceil(c.forwardSpeed), 12.0f * static_cast<float>(c.gear)) << "each gear covers 12 m/s";
      EXPECT_FLOAT_EQ(c.wheelTorque, c.maxDrive * 0.6f) << "the automatic gearbox keeps 60 % on the wheels";
    }
  }
  EXPECT_GE(shifts, 3);
  // The lower end of the current gear's band: a car that ends in fourth must be faster than 36
  // m/s.
  EXPECT_GT(v.forwardSpeed(), 12.0f * static_cast<float>(c.gear - 1));
  EXPECT_LT(std::fabs(v.node().position().x), 0.5f) << "straight ahead";
}

TEST_F(VehicleDriving, EachOfFourDrivenWheelsGets233WithWheelTorque50) {
  // maxDrive 55 puts the gear-1 ceiling at 55 - 5 = 50; 50 × 2/3 × (0.44 / 0.44) × 7 = 233.33. The wheel
  // mounted backwards turns the other way.
  track();
  std::vector<WheelLayout> layout = car();
  // With the radius equal to the 0.44 reference, the radius factor in the torque is 1 and drops
  // out.
  for (WheelLayout& w : layout) w.radius = 0.44f;
  layout[1].backwards = true;
  TestVehicle v = vehicle(layout);
  v.controller->maxDrive = 55;
  runSeconds(1.5);
  hub().globalAccel = 1;
  step();
  EXPECT_FLOAT_EQ(v.controller->wheelTorque, 50);
  runSeconds(0.5);  // rolling: a wheel that creeps backwards at the start is braked against the pedal
  EXPECT_TRUE(isNear(v.wheels[0]->motorTorque, 233.333f, 1e-3f));
  EXPECT_TRUE(isNear(v.wheels[1]->motorTorque, -233.333f, 1e-3f));
  EXPECT_TRUE(isNear(v.wheels[2]->motorTorque, 233.333f, 1e-3f));
  EXPECT_TRUE(isNear(v.wheels[3]->motorTorque, 233.333f, 1e-3f));
  EXPECT_GT(v.forwardSpeed(), 0.5f) << "the mirrored wheel pushes forward with the others";
}

TEST_F(VehicleDriving, SpeedLimitCutsTheMotorAndHalfPedalHalvesIt) {
  struct {
    // The limit is the pedal's share of forceMaxSpeed, which is 8 below: half pedal stops pulling
    // at 0.5 × 8 = 4 m/s.
    float pedal, limit;
  } cases[] = {{1, 8}, {0.5f, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pedal " << c.pedal);
    engine_.reset();
    // New hub values must be in place before the pedal is written further down; assigning them
    // later would wipe the pedal out.
    ControlScript::shared = hubValues();
    TestVehicle v = settledCar([](TestVehicle& t) { t.controller->forceMaxSpeed = 8; });
    hub().globalAccel = c.pedal;
    float fastest = 0;
    for (int i = 0; i < 600; ++i) {
      float measured = v.controller->forwardSpeed;  // what the next step's motor rule sees
      step();
      fastest = std::max(fastest, v.forwardSpeed());
      // One-sided on purpose: at or above the limit the torque has to be zero, while below it
      // nothing is claimed. The bounds after the loop show that the car does get close to the
      // limit, 7.2 to 8.5 m/s at full pedal.
      if (measured >= c.limit) {
        EXPECT_FLOAT_EQ(v.wheels[0]->motorTorque, 0);
      }
    }
    EXPECT_GT(fastest, c.limit * 0.9f);
    EXPECT_LT(fastest, c.limit + 0.5f);
  }
}

TEST_F(VehicleDriving, PedalBackBrakesToAStopThenReverses) {
  TestVehicle v = settledCar();
  VehicleParent& c = *v.controller;
  hub().globalAccel = 1;
  while (v.forwardSpeed() < 8) step();
  hub().globalAccel = -1;
  // Two steps: the first passes the pedal on, the second brakes with it.
  step();
  step();
  for (int i = 0; i < 4; ++i) {
    // While the car still rolls forward, a pedal pulled back means braking, so the motor must be
    // off; reverse drive comes after the stop.
    EXPECT_FLOAT_EQ(v.wheels[i]->motorTorque, 0);
    float radius = v.wheels[i]->radius;
    // The step used the speed of the frame before this one.
    EXPECT_TRUE(isNear(v.wheels[i]->brakeTorque, 70 + std::max(0.0f, 10 - c.forwardSpeed) * 0.44f / radius, 0.05f));
  }
  // The speed condition ends the loop early. The 500-step cap turns a car that does not stop into
  // a failed check instead of an endless loop.
  for (int i = 0; i < 500 && v.forwardSpeed() > 0.5f; ++i) step();
  EXPECT_LT(v.forwardSpeed(), 0.5f) << "stopped within 5 s";
  runSeconds(3.0);
  EXPECT_LT(v.forwardSpeed(), -2.0f) << "then backs away";
  EXPECT_EQ(c.gear, -1);
  // The bound is negative because the car moves backwards. The extra 0.5 m/s leaves room for a
  // small overshoot, so a maxSpeed of 12 would allow down to -4.1 m/s.
  EXPECT_GT(v.forwardSpeed(), -0.3f * c.maxSpeed - 0.5f) << "reverse is limited to 30 % of the speed limit";
}

TEST_F(VehicleDriving, ManualGearsFollowTheShiftButtons) {
  struct {
    const char* what;
    int startGear;
    std::vector<const char*> presses;  // one frame apart
    int gear;                          // once the shift has completed
  } cases[] = {
      {"up", 1, {"UpShift"}, 2},
      {"up twice quickly: the second completes the first at once", 1, {"UpShift", "UpShift"}, 3},
      {"down from first skips neutral into reverse", 1, {"DownShift"}, -1},
      {"down from third", 3, {"DownShift"}, 2},
      {"up in top gear", 6, {"UpShift"}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshWorld();
    TestVehicle v = settledCar(manualGears);
    // Puts the car in the starting gear at once, without a shift, so that the presses alone
    // account for what follows.
    v.controller->gear = c.startGear;
    // Each press() takes two steps, far less than the 20 of a shift. The second UpShift therefore
    // arrives in the middle of the first shift: it finishes 1 to 2 at once and begins 2 to 3.
    for (const char* button : c.presses) press(button);
    runSeconds(0.25);  // a shift takes shiftDelay (20) hundredths of a second
    EXPECT_EQ(v.controller->gear, c.gear);
    EXPECT_FALSE(v.controller->shifting);
    // The gas pedal drives the way the gear says.
    hub().globalAccel = 1;
    runSeconds(1.0);
    // The gas pedal is pushed forward in both cases; the sign of the gear alone decides which way
    // the car must have gone.
    if (c.gear > 0) {
      EXPECT_GT(v.forwardSpeed(), 1.0f);
    } else {
      EXPECT_LT(v.forwardSpeed(), -1.0f);
    }
  }
}

TEST_F(VehicleDriving, HeldInOneGearTheManualGearboxCutsTheDriveOnceTheEngineOverRevs) {
  // Full gas for 10 s: the automatic gearbox would be past 60 m/s by then (gear bands of 12 m/s).
  struct {
    int gear;
    float lowest, highest;  // where the car levels off
  } cases[] = {{1, 15, 20}, {3, 40, 47}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gear " << c.gear);
    freshWorld();
    TestVehicle v = settledCar(manualGears);
    v.controller->gear = c.gear;
    hub().globalAccel = 1;
    float fastest = 0, cutAt = 0;
    for (int i = 0; i < 1000; ++i) {
      step();
      fastest = std::max(fastest, v.forwardSpeed());
      // Records the speed at the first step without drive and keeps it. If the drive is not cut at
      // all, cutAt stays 0 and the check against `lowest` fails; a cut that comes too early fails
      // there as well.
      if (cutAt == 0 && v.controller->wheelTorque == 0) cutAt = v.forwardSpeed();
    }
    EXPECT_EQ(v.controller->gear, c.gear) << "no shift without the buttons";
    EXPECT_GT(cutAt, c.lowest) << "the first cut";
    EXPECT_GT(fastest, c.lowest);
    EXPECT_LT(fastest, c.highest);
  }
}

TEST_F(VehicleDriving, BrakeFactorTurnsTheManualBrakePedalIntoAServiceBrakeOfItsStrength) {
  // Manual gears, rolling at 12 m/s, brake pedal held: the hand-brake wheels (the rear ones) hold in every case;
  // a negative brakeFactor makes the pedal brake the other wheels too, |brakeFactor| × 70 each.
  struct {
    float brakeFactor;
    float frontTorque;
    float longest;  // stopping distance, metres
  } cases[] = {{1, 0, 60}, {-1, 70, 35}, {-2, 140, 25}};
  // Large enough for the first case to pass the comparison with its predecessor. The cases must
  // stay ordered from weakest to strongest pedal, since each has to stop within 80 % of the
  // distance before it.
  float previous = 1e9f;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "brakeFactor " << c.brakeFactor);
    freshWorld();
    TestVehicle v = settledCar([&](TestVehicle& t) {
      manualGears(t);
      t.controller->brakeFactor = c.brakeFactor;
    });
    hub().globalAccel = 1;
    while (v.forwardSpeed() < 12) step();
    hub().globalAccel = 0;
    hub().globalBrake = 1;
    // Measured from where the pedal goes down, so the distance includes the step the pedal needs
    // to take effect.
    float from = v.node().position().z;
    runSeconds(0.1);
    // The front wheels are not hand-brake wheels, so their torque comes from the pedal alone: 0
    // for a positive factor, 2 × 70 = 140 for -2.
    EXPECT_TRUE(isNear(v.wheels[0]->brakeTorque, c.frontTorque, 0.5f));
    EXPECT_GT(v.wheels[2]->brakeTorque, 90.0f) << "the hand brake";
    for (int i = 0; i < 1500 && v.forwardSpeed() > 0.1f; ++i) step();
    float stopped = v.node().position().z - from;
    EXPECT_LT(v.forwardSpeed(), 0.1f);
    EXPECT_LT(stopped, c.longest);
    EXPECT_LT(stopped, previous * 0.8f) << "a stronger pedal stops sooner";
    previous = stopped;
  }
}

TEST_F(VehicleDriving, ATapOfTheHandBrakeAtSpeedHoldsTheRearWheelsForAThirdOfASecond) {
  TestVehicle v = settledCar();
  hub().globalAccel = 1;
  while (v.forwardSpeed() < 10) step();
  hub().globalAccel = 0;
  hub().globalBrake = 1;
  runSeconds(0.05);
  hub().globalBrake = 0;
  float released = v.forwardSpeed();
  // The hold is bracketed from both sides: still on 0.25 s after the release, gone 0.1 s later.
  runSeconds(0.25);
  EXPECT_GT(v.wheels[2]->brakeTorque, 90.0f) << "still held after the pedal is up";
  EXPECT_GT(v.wheels[3]->brakeTorque, 90.0f);
  EXPECT_FLOAT_EQ(v.wheels[0]->brakeTorque, 0) << "the front wheels roll";
  float heldFor = released - v.forwardSpeed();
  runSeconds(0.1);
  EXPECT_FLOAT_EQ(v.wheels[2]->brakeTorque, 0) << "free after 0.3 s";
  float before = v.forwardSpeed();
  // The same 0.25 s as the held stretch, so the two speed losses compare directly. A car that lost
  // 1 m/s while held may lose less than 0.3 m/s rolling.
  runSeconds(0.25);
  float rolledFor = before - v.forwardSpeed();
  SCOPED_TRACE(testing::Message() << "speed lost " << heldFor << " m/s held, " << rolledFor << " m/s rolling");
  EXPECT_GT(heldFor, 0.25f);
  EXPECT_LT(rolledFor, heldFor * 0.3f);
}

TEST_F(VehicleDriving, SteeringIsHeldStraightForTheFirst50UnitsThenTurnsRight) {
  track();
  // Not settled first: the steps of a settling run would count towards the 50 during which the
  // steering is held straight.
  TestVehicle v = vehicle(car());
  v.controller->steerInput = 1;
  for (int i = 1; i <= 50; ++i) {
    step();
    ASSERT_FLOAT_EQ(v.wheels[0]->steerAngle, 0) << "step " << i;
  }
  runSeconds(0.2);
  EXPECT_GT(v.wheels[0]->steerAngle, 0);
  EXPECT_LE(v.wheels[0]->steerAngle, 30);
  EXPECT_FLOAT_EQ(v.wheels[2]->steerAngle, 0) << "unsteered wheels stay straight";
  hub().globalAccel = 1;
  runSeconds(2.0);
  float heading = v.node().eulerAngles().y;
  EXPECT_GT(heading, 10.0f) << "turned to the right";
  // The two bounds together reject a left turn, whether its angle reads as negative or as a little
  // under 360.
  EXPECT_LT(heading, 180.0f);
}

TEST_F(VehicleDriving, ABriefHandBrakeAtRestHoldsTheCarUntilThePedal) {
  TestVehicle v = settledCar();
  VehicleParent& c = *v.controller;
  hub().globalBrake = 1;
  runSeconds(0.1);
  hub().globalBrake = 0;
  // Well beyond the 0.3 s that a tap at speed holds the wheels, so what still brakes here is the
  // parking hold.
  runSeconds(1.0);
  EXPECT_TRUE(c.stopBrake);
  EXPECT_TRUE(isNear(v.wheels[2]->brakeTorque, 75 * 0.44f / 0.34f, 1e-3f)) << "the hand-brake wheels hold";
  EXPECT_FLOAT_EQ(v.wheels[0]->brakeTorque, 0) << "the others are free while a hand-brake wheel holds";
  hub().globalAccel = 1;
  step();  // the frame passes the pedal on to the next step
  step();
  EXPECT_FALSE(c.stopBrake);
  runSeconds(1.0);
  EXPECT_GT(v.forwardSpeed(), 1.0f);
}

TEST_F(VehicleDriving, WithoutHandBrakeWheelsTheParkingHoldBrakesEveryWheel) {
  TestVehicle v = settledCar([](TestVehicle& t) {
    // Takes the hand-brake role from every wheel, so no wheel is left to hold the car alone. The
    // hold then goes to all four with a base of 70 instead of 75: 70 × 0.44 / 0.34 is about 90.6.
    for (CarWheelColScript* roles : t.roles) roles->ebrake = false;
  });
  hub().globalBrake = 1;
  runSeconds(0.1);
  hub().globalBrake = 0;
  runSeconds(0.5);
  EXPECT_TRUE(v.controller->stopBrake);
  for (WheelCollider* w : v.wheels) EXPECT_TRUE(isNear(w->brakeTorque, 70 * 0.44f / 0.34f, 1e-3f));
}

TEST_F(VehicleDriving, AHardWheelImpactOnTheGroundCrashesTheVehicle) {
  struct {
    const char* what;
    float downSpeed;
    bool canCrash, crashes;
  } cases[] = {
      {"pushed into the ground at 8 m/s", 8, true, true},
      {"at 4 m/s", 4, true, false},
      {"a vehicle that cannot crash", 8, false, false},
  };
  // 44100 samples at 44100 a second last one second, so the sound is still playing when it is
  // checked one step after the impact.
  AudioClip crashClip("crash", std::vector<float>(44100), 44100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    ControlScript::shared = hubValues();
    TestVehicle v = settledCar([&](TestVehicle& t) {
      // Lies between the two impact speeds of the cases, 4 and 8 m/s.
      t.controller->hitDieSpeed = 5;
      t.controller->canCrash = c.canCrash;
      // With canSink left alone a crash clears wantsToBeOn, as the next test shows. The engine
      // restart checked at the end of this test needs that wish to survive.
      t.controller->canSink = false;
      t.controller->crashSnd = t.node().addComponent<AudioSource>();
      t.controller->crashSnd->clip = crashClip;
    });
    VehicleParent& vp = *v.controller;
    // The values before the impact, so that the later checks show a change made by the crash.
    EXPECT_FLOAT_EQ(vp.maxFlipSpeed, 10);
    EXPECT_FLOAT_EQ(vp.fricMat->dynamicFriction, 0.01f);
    v.body->setVelocity({0, -c.downSpeed, 0});
    step();
    EXPECT_EQ(vp.crashing, c.crashes);
    EXPECT_EQ(vp.crashSnd->isPlaying(), c.crashes);
    if (!c.crashes) continue;
    // A crash hands the controls over, stops the engine, stops the air torques and makes the body grip.
    EXPECT_TRUE(vp.ai);
    EXPECT_FALSE(vp.ignition);
    EXPECT_FLOAT_EQ(vp.maxFlipSpeed, 0);
    // The body's friction is expected one step after the crash flags.
    step();
    EXPECT_FLOAT_EQ(vp.fricMat->dynamicFriction, 0.2f);
    EXPECT_FLOAT_EQ(vp.fricMat->staticFriction, 0.3f);
    hub().globalAccel = 1;
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(vp.gasInput, 0) << "the player's controls are not read while crashed";
    vp.crashing = false;
    step();
    EXPECT_TRUE(vp.ignition) << "the engine the crash stopped starts again when the crash ends";
    EXPECT_FALSE(vp.ai);
  }
}

TEST_F(VehicleDriving, ACrashOfASinkingVehicleSwitchesOffItsEngineWish) {
  TestVehicle v = settledCar([](TestVehicle& t) { t.controller->hitDieSpeed = 5; });
  v.body->setVelocity({0, -8, 0});
  step();
  ASSERT_TRUE(v.controller->crashing);
  EXPECT_FALSE(v.controller->wantsToBeOn);
}

TEST_F(VehicleDriving, LandingFromAJumpDoesNotCrashThroughTheImpactRule) {
  track();
  TestVehicle v = vehicle(car(), {0, 3.5f, 0});
  v.controller->hitDieSpeed = 5;
  float fastest = 0;
  for (int i = 0; i < 150; ++i) {
    // Downward speed counts as positive. It is taken before each step, so the speed just ahead of
    // the touchdown is included.
    fastest = std::max(fastest, -v.body->velocity().y);
    step();
  }
  // Guards the test itself: without a landing faster than hitDieSpeed, the missing crash would
  // prove nothing. Unlike the car pushed down in the impact test, this one gains its speed with
  // the wheels off the ground.
  EXPECT_GT(fastest, 5.0f) << "the wheels met the ground faster than the crash speed";
  EXPECT_FALSE(v.controller->crashing);
}

TEST_F(VehicleDriving, AVehicleTheCameraDoesNotFollowSetsItsSoundLevelFromItsDistance) {
  Node& camera = world().createNode("Main Camera");
  auto& chase = camera.addComponent<CameraScript>();
  hub().cam = camera;
  TestVehicle v = settledCar();
  camera.setPosition(v.node().position() + Vector3{0, 0, 2.5f});
  Node& other = world().createNode("Other vehicle");
  chase.target = other;
  step();
  EXPECT_TRUE(isNear(v.controller->volumeFactor, 0.5f, 1e-3f));
  chase.target = v.node();
  // A marker that the distance rule did not produce, so that an overwrite by the vehicle would
  // show.
  v.controller->volumeFactor = 0.77f;
  step();
  EXPECT_FLOAT_EQ(v.controller->volumeFactor, 0.77f) << "the camera sets it for the vehicle it follows";
}

TEST_F(VehicleDriving, CrabSteeringSteersEveryWheelOfACarAndNeverABike) {
  TestVehicle v = settledCar();
  v.roles[0]->inverseSteer = true;
  // Both fields are set, as for a wheel that is inversely steered from the start: crab steering
  // clears inverseSteer, and switching it off brings the value back from initialInverseSteer.
  v.roles[0]->initialInverseSteer = true;
  v.controller->crabSteer = true;
  step();
  for (CarWheelColScript* roles : v.roles) {
    EXPECT_TRUE(roles->steered);
    EXPECT_FALSE(roles->inverseSteer);
  }
  v.controller->crabSteer = false;
  step();
  EXPECT_EQ(v.roles[0]->steered, true);
  EXPECT_EQ(v.roles[0]->inverseSteer, true) << "the scene's values come back";
  EXPECT_EQ(v.roles[2]->steered, false);

  engine_.reset();
  ControlScript::shared = hubValues();
  // Two wheels in line, one ahead and one behind, make this a bike. The controller is expected to
  // drop the crabSteer request itself, leaving the rear wheel unsteered.
  TestVehicle bike = vehicle({{{0, 0, 1}, false, true}, {{0, 0, -1}, true, false}});
  bike.controller->crabSteer = true;
  step();
  EXPECT_FALSE(bike.controller->crabSteer);
  EXPECT_FALSE(bike.roles[1]->steered);
}

TEST_F(VehicleDriving, SpeedsAreMeasuredAgainstTheMovingGroundUnderTheWheels) {
  Node& deck = world().createNode("Moving deck");
  deck.setPosition({0, -0.5f, 0});
  deck.addComponent<BoxCollider>().setSize({40, 1, 40});
  RigidBody& platform = deck.addComponent<RigidBody>();
  // So heavy that the forces of the car's wheels hardly change the deck's speed.
  platform.setMass(1e6f);
  platform.setUseGravity(false);
  // Keeps the deck level and at its height without support, while x and z stay free for the
  // velocity given below.
  platform.setConstraints(kFreezePositionY | kFreezeRotation);
  TestVehicle v = vehicle(car());
  runSeconds(1.5);
  platform.setVelocity({0, 0, 3});
  runSeconds(1.0);
  EXPECT_TRUE(isNear(v.controller->otherVelocity, {0, 0, 3}, 0.05f)) << "every wheel stands on the deck";
  // On free-rolling wheels the deck runs on under the car, which the speeds measure.
  EXPECT_LT(v.body->velocity().z, 1.0f);
  // The car's own speed less the deck's: a body at 0.2 m/s over a deck at 3 m/s reads -2.8, as if
  // rolling backwards.
  EXPECT_TRUE(isNear(v.controller->forwardSpeed, v.body->velocity().z - 3, 0.05f));
}

// The same controller without the downhill push, to measure what the push adds.
class NoDownhillPush final : public VehicleParent {
 protected:
  // The single difference from VehicleParent, so any gap in speed between the two cars comes from
  // the push.
  bool pushesDownhill() const override { return false; }
};

TEST_F(VehicleDriving, DownhillPushSpeedsUpACarRollingDownASlopeSteeperThan5Degrees) {
  struct {
    float slope;
    bool pushed;
  } cases[] = {{20, true}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slope << "° slope");
    float speeds[2];
    for (int withPush = 0; withPush < 2; ++withPush) {
      engine_.reset();
      ControlScript::shared = hubValues();
      Quaternion downhill = euler(c.slope, 0, 0);  // nose down, descending along +z
      Node& slope = world().createNode("Slope");
      slope.setRotation(downhill);
      // Half the box's thickness below the origin along the tilted normal, which makes the top
      // surface pass through the origin at any slope.
      slope.setPosition(downhill * Vector3{0, -0.5f, 0});
      slope.addComponent<BoxCollider>().setSize({40, 1, 400});
      Vector3 start = downhill * Vector3{0, 0.5f, 0};
      TestVehicle v = withPush ? vehicle(car(), start, downhill) : vehicle<NoDownhillPush>(car(), start, downhill);
      runSeconds(2.0);
      speeds[withPush] = v.body->velocity().magnitude();
    }
    SCOPED_TRACE(testing::Message() << "without " << speeds[0] << " with " << speeds[1]);
    // Below the threshold both runs do the same arithmetic, so their speeds must agree to float
    // precision; on the steep slope a gain of 0.05 m/s is enough.
    if (c.pushed) EXPECT_GT(speeds[1], speeds[0] + 0.05f);
    else EXPECT_FLOAT_EQ(speeds[1], speeds[0]);
  }
}

}  // namespace
}  // namespace airtime
