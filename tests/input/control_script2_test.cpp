// ControlScript2's vehicle: the scene's own object driven as it stands, with automatic gears, boost type 0 and
// imperial units whatever the scene says, the chase camera and the display pointed at it, and a display left
// off that comes on once the camera follows a vehicle.
#include <gtest/gtest.h>

#include <string>

#include "camera/camera_script_2.h"
#include "game_components.h"
#include "hud/hud_script2.h"
#include "input/control_script2.h"
#include "support/test_engine.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {
namespace {

// Each test builds its scene through play(), which writes a JSON file, loads it and runs one
// frame, and then reads the hub, camera and display through world() lookups. The scene's values
// contradict what the hub is expected to force, so a setting taken from the file shows up as a
// failure. The hub publishes into the static ControlScript2::shared, which outlives the engine and
// is therefore put back to defaults after each test.
class SecondHub : public EngineTest {
 protected:
  void TearDown() override { ControlScript2::shared = ControlValues2{}; }

  // hubFields is pasted straight after the hub's last JSON field, so it must be empty or start
  // with a comma. A failed ASSERT in here returns from play() only, and the calling test carries
  // on.
  void play(const std::string& hubFields, bool hudActive = false) {
    writeAsset("scenes/test.json", R"({"nodes": [
        {"id": "cam", "name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraScript_2"}]},
        {"id": "hud", "name": "Display", "active": )" + std::string(hudActive ? "true" : "false") + R"(,
         "components": [{"type": "HUDScript2"}]},
        {"id": "title", "name": "Title"},
        {"id": "car", "name": "Second Car", "position": [0, 5, 0],
         "components": [{"type": "RigidBody"}, {"type": "BoxCollider"},
                        {"type": "VehicleParent2", "autoShift": false, "boostType": 2}]},
        {"id": "other", "name": "Other Car", "position": [10, 5, 0],
         "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "VehicleParent2"}]},
        {"name": "Hub", "components": [{"type": "ControlScript2", "mainCam": "cam", "hud": "hud", "title": "title",
          "vehicles": ["car"], "useMetricUnits": true, "automaticShift": false, "boostType": 3)" +
                                             hubFields + "}]}]}");
    // The component types have to be registered before the load, because the scene refers to them
    // by type name.
    registerGameComponents(engine().registry());
    engine().scenes().loadFile(assets_.path() / "scenes/test.json");
    runFrames(1);
    ASSERT_EQ(engine().scenes().lastError(), "");
  }
  ControlScript2& hub() { return *world().findByName("Hub")->getComponent<ControlScript2>(); }
  CameraScript_2& camera() { return *world().findByName("Main Camera")->getComponent<CameraScript_2>(); }
};

TEST_F(SecondHub, DrivesItsFirstVehicleWithFixedSettingsAndShowsIt) {
  play("");
  Node* car = world().findByName("Second Car");
  // The lookups dereferenced in hub() and camera() have no such check, so they rely on play()
  // having loaded the scene.
  ASSERT_NE(car, nullptr);
  ControlScript2& h = hub();
  EXPECT_EQ(h.newVehicle.get(), car) << "the scene's own object, not a copy";
  EXPECT_EQ(h.newVehicleScript.get(), car->getComponent<VehicleParent2>());
  EXPECT_TRUE(h.automaticShift);
  EXPECT_EQ(h.boostType, 0);
  EXPECT_FALSE(ControlScript2::shared.metricUnits) << "imperial whatever useMetricUnits says";
  const VehicleParent2& v = *car->getComponent<VehicleParent2>();
  EXPECT_TRUE(v.autoShift);
  EXPECT_EQ(v.boostType, 0);
  EXPECT_EQ(ControlScript2::shared.camScript.get(), &camera());
  EXPECT_EQ(camera().target.get(), car);
  EXPECT_EQ(camera().targetScript.get(), &v) << "the camera's own start took the vehicle";
  Node* display = world().findByName("Display");
  ASSERT_NE(display, nullptr) << "switched on";
  EXPECT_EQ(h.hudScript.get(), display->getComponent<HUDScript2>());
  EXPECT_EQ(h.hudScript->target.get(), car);
  // A node that is switched off is not found by name, so a null result here means the hub has
  // hidden the title.
  EXPECT_EQ(world().findByName("Title"), nullptr);
}

TEST_F(SecondHub, NoHudLeavesTheDisplayOff) {
  play(R"(, "noHud": true)");
  EXPECT_EQ(world().findByName("Display"), nullptr);
  EXPECT_EQ(camera().target.get(), world().findByName("Second Car"));
}

TEST_F(SecondHub, ADisplaySwitchedOffComesBackOnWithTheVehicleTheCameraFollows) {
  struct {
    bool noMenu;
    bool comesBack;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.noMenu ? "noMenu" : "with a menu");
    // Drops the first case's world, so that the second one loads its scene into a fresh engine.
    engine_.reset();
    play(c.noMenu ? R"(, "noMenu": true)" : "");
    Node* display = world().findByName("Display");
    ASSERT_NE(display, nullptr);
    // The pointer is kept from before the switch-off, since the name lookup would no longer find
    // the display; the outcome is read with activeSelf().
    display->setActive(false);
    Node* other = world().findByName("Other Car");
    // Aiming at a car the hub does not list shows that the display takes the camera's target and
    // not the hub's own vehicle.
    camera().target = other;
    runFrames(1);
    ASSERT_EQ(display->activeSelf(), c.comesBack);
    if (c.comesBack) {
      EXPECT_EQ(hub().hudScript->target.get(), other);
    }
  }
}

}  // namespace
}  // namespace airtime
