// The RWD Car's wheels as the template builds them: every visible wheel has its partners and parts, and a
// car rolling forward spins its wheels forward.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "game_components.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "support/files.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/spark_script.h"

namespace airtime {
namespace {

class RwdCarWheels : public testing::Test {
 protected:
  RwdCarWheels() {
    engine_ = std::make_unique<Engine>(EngineOptions{AIRTIME_ASSET_DIR, data_.path() / "settings.json"});
    // The component types must be registered before the scene is loaded, since the load builds the
    // nodes' components from them.
    registerGameComponents(engine_->registry());
    engine_->scenes().load("Proving Ground");
  }
  void runSeconds(double seconds) {
    // The frame count is cut to a whole number: 0.1 s is 6 frames, and a remainder shorter than a
    // frame is dropped.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine_->runFrame(1.0 / 60.0);
  }
  std::vector<CarWheelScript*> wheels() {
    std::vector<CarWheelScript*> found;
    Node* car = engine_->world().findByName("RWD Car");
    // A missing car yields an empty list, so the size check in the test fails cleanly and no null
    // node is followed.
    if (!car) return found;
    for (const Ref<Node>& w : car->getComponent<VehicleParent>()->wheels)
      found.push_back(w->getComponent<CarWheelColScript>()->visualWheel->getComponent<CarWheelScript>());
    return found;
  }

  // Declared before the engine, so it is destroyed after it: the folder holding the settings file
  // outlives the engine that was given its path.
  TempDir data_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(RwdCarWheels, EveryWheelHasItsPartners) {
  // The partners are linked and the sparks leave the car when the components start, so a few
  // frames must run before anything is checked.
  runSeconds(0.1);
  std::vector<CarWheelScript*> found = wheels();
  ASSERT_EQ(found.size(), 4u);
  for (CarWheelScript* wheel : found) {
    SCOPED_TRACE(wheel->node().name());
    EXPECT_TRUE(wheel->wheelScript);
    EXPECT_TRUE(wheel->doesSkid) << "a screech emitter";
    EXPECT_TRUE(wheel->tire);
    EXPECT_TRUE(wheel->popSound);
    EXPECT_TRUE(wheel->hitSnd);
    EXPECT_EQ(wheel->tireSnd.size(), 1u);
    EXPECT_TRUE(wheel->rimSnd);
    EXPECT_TRUE(wheel->rimScrape);
    EXPECT_FLOAT_EQ(wheel->poppedRadius, 0.21f);  // the rim's radius
    ASSERT_TRUE(wheel->spark && wheel->spark->getComponent<ParticleSystem>());
    ASSERT_TRUE(wheel->sparkScr);
    EXPECT_EQ(wheel->sparkScr->target.get(), &wheel->node());
    EXPECT_EQ(wheel->sparkScr->node().parent(), nullptr) << "the sparks left the car";
  }
}

TEST_F(RwdCarWheels, RollingForwardSpinsTheWheelsForward) {
  runSeconds(2.0);  // dropped from the spawn point onto its wheels
  Node& car = *engine_->world().findByName("RWD Car");
  car.getComponent<RigidBody>()->setVelocity(car.forward() * 8.0f);
  runSeconds(0.2);
  std::vector<CarWheelScript*> found = wheels();
  std::vector<Quaternion> before;
  for (CarWheelScript* wheel : found) before.push_back(wheel->node().rotation());
  // Just one frame lies between the two readings, because a turn of more than half a circle would
  // look like one in the opposite direction.
  engine_->runFrame(1.0 / 60.0);
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i]->node().name());
    // New rotation times the inverse of the old one is the turn made in this frame, in world axes.
    // Applied to the up vector, it shows where the top of the tyre went; 0.05 forward is a turn of
    // about 3°.
    Quaternion turn = found[i]->node().rotation() * before[i].inverse();
    Vector3 top = turn * Vector3::up();
    EXPECT_GT(dot(top, car.forward()), 0.05f) << "the top of the tyre moves forward";
    // A turn about the axle leaves the car's right vector where it was, so the dot product stays
    // at 1; any wobble or steering would lower it.
    EXPECT_NEAR(dot(turn * car.right(), car.right()), 1.0f, 1e-3f) << "about the axle";
  }
}

}  // namespace
}  // namespace airtime
