// Tyre pops and repairs on a real car: spikes pop a tyre once, the rim takes over wheel and capsules, a
// repair brings the tyre back, and a repair pad mends every wheel that drives in.
#include <gtest/gtest.h>

#include "platform/math_expect.h"
#include "wheels/repair_pad.h"
#include "wheels/wheel_fixture.h"

namespace airtime {
namespace {

using test::isNear;

// Index 0 names the same wheel in all three of the car's lists: popping visuals[0] changes the
// radius of wheels[0] and the grip and capsules of roles[0], so the tests act on one and read the
// others.
class TyrePop : public WheelTest {
 protected:
  // A settled car with every wheel fitted, the capsules of its front left wheel sized by the set-up.
  TestVehicle fittedCar() {
    TestVehicle v = quietCar();
    for (CarWheelScript* wheel : v.visuals) fitParts(*wheel);
    addCapsules(*v.roles[0]);
    // Set before the car runs, because a repair later gives this half-width back to the capsules
    // as their radius.
    v.roles[0]->width = 0.2f;
    runSeconds(1.0);
    return v;
  }
  // Needs a capsule whose node carries a WheelEnhance with its material already made, as nothing
  // is checked here. The reference shows the live material, so it can be read again after a pop or
  // a repair.
  static PhysicMaterial& materialOf(const Ref<CapsuleCollider>& capsule) { return *capsule->node().getComponent<WheelEnhance>()->mat; }
};

TEST_F(TyrePop, SpikesPopATyreOnceUntilItIsRepaired) {
  TestVehicle v = fittedCar();
  CarWheelScript& wheel = *v.visuals[0];
  // The car already stands on this ground, so the tag alone has to pop the tyre, without a new
  // landing.
  world().findByName("Track")->setTag("Spikes");
  runSeconds(0.02);
  ASSERT_TRUE(wheel.popped);
  EXPECT_TRUE(wheel.popSound->isPlaying());
  // Stopped by hand so that a second pop would show up as the sound playing again.
  wheel.popSound->stop();
  runSeconds(0.2);
  EXPECT_FALSE(wheel.popSound->isPlaying()) << "still on the spikes, but no second pop";
  wheel.FixTire();
  EXPECT_FALSE(wheel.popped);
  runSeconds(0.02);
  EXPECT_TRUE(wheel.popped) << "a mended tyre pops again";
  EXPECT_TRUE(wheel.popSound->isPlaying());
}

TEST_F(TyrePop, OrdinaryGroundPopsNothing) {
  TestVehicle v = fittedCar();
  // Ten times as long as the tagged ground needs to pop a tyre.
  runSeconds(0.2);
  for (CarWheelScript* wheel : v.visuals) EXPECT_FALSE(wheel->popped);
}

TEST_F(TyrePop, AWheelWithoutTyreOrPopSoundCannotPop) {
  struct {
    bool tire, popSound, pops;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tyre " << c.tire << " pop sound " << c.popSound);
    // A fresh engine for each case, before the car is built, so that no removed part or popped
    // tyre carries over.
    engine_.reset();
    TestVehicle v = fittedCar();
    CarWheelScript& wheel = *v.visuals[0];
    if (!c.tire) wheel.tire = nullptr;
    if (!c.popSound) wheel.popSound = nullptr;
    // Read before the call, since a refused pop must leave the radius as it was.
    float radius = v.wheels[0]->radius;
    wheel.PopTire();
    EXPECT_EQ(wheel.popped, c.pops);
    EXPECT_FLOAT_EQ(v.wheels[0]->radius, c.pops ? 0.25f : radius);
  }
}

TEST_F(TyrePop, APoppedWheelRunsOnItsRimAndARepairBringsTheTyreBack) {
  TestVehicle v = fittedCar();
  CarWheelScript& wheel = *v.visuals[0];
  CarWheelColScript& roles = *v.roles[0];
  // Volume and time scale are set before the pop, to values other than 1, so the sound's volume
  // and pitch show where they came from.
  v.controller->volumeFactor = 0.6f;
  world().time().setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(materialOf(roles.wideCol).bounciness, 0.2f) << "as created";
  wheel.skidding = true;

  wheel.PopTire();
  EXPECT_TRUE(wheel.popped);
  EXPECT_FALSE(wheel.skidding);
  EXPECT_FALSE(wheel.tire->activeSelf());
  EXPECT_FLOAT_EQ(v.wheels[0]->radius, 0.25f);
  EXPECT_FLOAT_EQ(roles.grip, 0.4f);
  EXPECT_FLOAT_EQ(roles.sideGrip, 0.4f);
  EXPECT_FLOAT_EQ(roles.wideCol->radius(), 0.1f) << "the rim's half-width";
  EXPECT_FLOAT_EQ(roles.vertCol->radius(), 0.1f);
  EXPECT_FLOAT_EQ(roles.wideCol->height(), 0.5f) << "the rim's diameter";
  EXPECT_FLOAT_EQ(roles.vertCol->height(), 0.25f);
  // Half the capsule's own height, 0.25 / 2, so it reaches from the wheel's centre to the rim's
  // radius.
  EXPECT_FLOAT_EQ(roles.vertCol->node().localPosition().y, 0.125f);
  for (const Ref<CapsuleCollider>& capsule : {roles.wideCol, roles.vertCol}) {
    EXPECT_FLOAT_EQ(materialOf(capsule).bounciness, 0);
    EXPECT_FLOAT_EQ(materialOf(capsule).dynamicFriction, 0.5f * roles.wideFric) << "taken before the grip fell";
  }
  EXPECT_TRUE(wheel.popSound->isPlaying());
  EXPECT_FLOAT_EQ(wheel.popSound->pitch, 0.5f) << "the time scale";
  EXPECT_FLOAT_EQ(wheel.popSound->volume, 0.6f) << "the vehicle's volume";

  wheel.popSound->stop();
  wheel.skidding = true;
  wheel.FixTire();
  EXPECT_FALSE(wheel.popped);
  EXPECT_FALSE(wheel.skidding);
  EXPECT_TRUE(wheel.tire->activeSelf());
  EXPECT_FLOAT_EQ(v.wheels[0]->radius, 0.34f);
  EXPECT_FLOAT_EQ(roles.grip, 1.0f);
  EXPECT_FLOAT_EQ(roles.sideGrip, 1.0f);
  EXPECT_FLOAT_EQ(roles.wideCol->radius(), 0.2f) << "the tyre's half-width";
  EXPECT_FLOAT_EQ(roles.vertCol->radius(), 0.2f);
  EXPECT_FLOAT_EQ(roles.wideCol->height(), 0.68f);
  EXPECT_FLOAT_EQ(roles.vertCol->height(), 0.34f);
  EXPECT_FLOAT_EQ(roles.vertCol->node().localPosition().y, 0.17f);
  for (const Ref<CapsuleCollider>& capsule : {roles.wideCol, roles.vertCol}) {
    EXPECT_FLOAT_EQ(materialOf(capsule).bounciness, 0.5f) << "livelier than new";
    // Both frictions are half the old grip times wideFric: 0.5 × 1.0 at the pop, 0.5 × 0.4 = 0.2
    // here.
    EXPECT_FLOAT_EQ(materialOf(capsule).dynamicFriction, 0.2f * roles.wideFric) << "taken before the grip rose";
  }
  EXPECT_FALSE(wheel.popSound->isPlaying()) << "a repair is silent";
}

TEST_F(TyrePop, RepairingAnIntactTyreDoesNothing) {
  TestVehicle v = fittedCar();
  // Neither the rim's 0.4 nor the tyre's 1.0, so a repair that wrote either would show.
  v.roles[0]->grip = 0.7f;
  v.visuals[0]->FixTire();
  EXPECT_FLOAT_EQ(v.roles[0]->grip, 0.7f);
  EXPECT_FLOAT_EQ(materialOf(v.roles[0]->wideCol).bounciness, 0.2f);
}

TEST_F(TyrePop, ARepairPadMendsEveryWheelOfTheVehicleThatDrivesIn) {
  TestVehicle v = fittedCar();
  for (CarWheelScript* wheel : v.visuals) wheel->PopTire();
  Node& pad = world().createNode("Repair Pad");
  pad.setPosition({0, 1, 10});
  auto& volume = pad.addComponent<BoxCollider>();
  // Around its centre the volume spans z from 8 to 12 and y from 0 to 2.
  volume.setSize({6, 2, 4});
  volume.setTrigger(true);
  pad.addComponent<RepairPad>();
  runSeconds(0.1);
  for (CarWheelScript* wheel : v.visuals) EXPECT_TRUE(wheel->popped) << "not there yet";
  // Keeps the car's height and moves it to the middle of the pad; the steps that follow carry out
  // the move and let the volume notice the car.
  v.body->movePosition({0, v.node().position().y, 10});
  runSeconds(0.05);
  for (CarWheelScript* wheel : v.visuals) EXPECT_FALSE(wheel->popped);
}

}  // namespace
}  // namespace airtime
