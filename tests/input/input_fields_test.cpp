// Scene files set the input components' own fields by their names.
#include <gtest/gtest.h>

#include "game_components.h"
#include "input/control_script.h"
#include "input/control_script2.h"
#include "input/jockstick_direction_bool.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// SetUp() writes a build list and one scene holding the components under test, then loads it
// through the scene manager; each test fetches a component with on() and compares its fields with
// the JSON. No frame is run in between, so the values seen are those the loader stored, before any
// per-frame update could change them.
class InputFields : public EngineTest {
 protected:
  void SetUp() override {
    writeAsset("build.json", R"({"scenes": [{"name": "Fields", "file": "scenes/fields.json"}]})");
    writeAsset("scenes/fields.json", R"({"nodes": [
        {"name": "Touch Hub", "components": [{"type": "ControlScript", "analogStickX": "Stick X",
          "analogStickY": "Stick Y", "reset": "Menu Restart", "ETCAccel": 0.5, "ETCBrake": 0.25,
          "leanInput": [0.1, 0.2], "accelerometerInput": 0.3, "accelerometerInputActual": 0.4,
          "accelerometerDeadzone": 0.05, "flipSensitivity": 3, "invertAccelerometer": false}]},
        {"name": "Hub 2", "components": [{"type": "ControlScript2", "noMenu": true, "noHud": true,
          "ETCAccel": 0.5, "ETCBrake": 0.25, "leanInput": -0.75, "ETCEBrake": true}]},
        {"name": "Stick A", "components": [{"type": "JockstickDirectionBool", "Up": true, "Down": false,
          "Left": true, "Right": false}]},
        {"name": "Stick B", "components": [{"type": "JockstickDirectionBool", "Up": true, "Down": true,
          "Left": false, "Right": false}]}]})");
    registerGameComponents(engine().registry());
    // The index refers to the scene list in build.json, so that file has to be written first. The
    // request is then processed by hand, as no frame runs here to do it.
    engine().scenes().load(0);
    engine().scenes().processRequests();
    // A fatal failure in SetUp makes gtest skip the test body, so on() is not reached after a
    // failed load.
    ASSERT_EQ(engine().scenes().lastError(), "");
  }

  // Both the node and the component are dereferenced unchecked, so a name or type that the scene
  // lacks crashes the test instead of failing it.
  template <class T>
  T& on(std::string_view node) {
    return *world().findByName(node)->getComponent<T>();
  }
};

// The comparisons are exact, so a number in the JSON must arrive as the same float as the literal.
// Neighbouring fields hold different values, such as 0.3 and 0.4 for the raw and the smoothed
// tilt, so a mix-up of two names is noticed.
TEST_F(InputFields, ControlScriptsTouchAndTiltFields) {
  const auto& hub = on<ControlScript>("Touch Hub");
  EXPECT_EQ(hub.analogStickX, "Stick X");
  EXPECT_EQ(hub.analogStickY, "Stick Y");
  EXPECT_EQ(hub.reset, "Menu Restart");
  EXPECT_EQ(hub.ETCAccel, 0.5f);
  EXPECT_EQ(hub.ETCBrake, 0.25f);
  EXPECT_EQ(hub.leanInput, (Vector2{0.1f, 0.2f}));
  EXPECT_EQ(hub.accelerometerInput, 0.3f);
  EXPECT_EQ(hub.accelerometerInputActual, 0.4f);
  EXPECT_EQ(hub.accelerometerDeadzone, 0.05f);
  EXPECT_EQ(hub.flipSensitivity, 3.0f);
  EXPECT_FALSE(hub.invertAccelerometer);
}

TEST_F(InputFields, ControlScript2sOwnFields) {
  const auto& hub = on<ControlScript2>("Hub 2");
  EXPECT_TRUE(hub.noMenu);
  EXPECT_TRUE(hub.noHud);
  EXPECT_EQ(hub.ETCAccel, 0.5f);
  EXPECT_EQ(hub.ETCBrake, 0.25f);
  // Here leanInput is a single number, while the field of the same name in ControlScript is a
  // Vector2 read from an array.
  EXPECT_EQ(hub.leanInput, -0.75f);
  EXPECT_TRUE(hub.ETCEBrake);
}

// Two sticks whose flags differ in a pattern no two names share.
TEST_F(InputFields, StickDirectionFlags) {
  // Read across Stick A and Stick B, Up is true/true, Down false/true, Left true/false and Right
  // false/false. Swapping any two names would therefore fail on at least one stick.
  struct {
    const char* node;
    bool up, down, left, right;
  } sticks[] = {{"Stick A", true, false, true, false}, {"Stick B", true, true, false, false}};
  for (const auto& s : sticks) {
    SCOPED_TRACE(s.node);
    const auto& stick = on<JockstickDirectionBool>(s.node);
    EXPECT_EQ(stick.Up, s.up);
    EXPECT_EQ(stick.Down, s.down);
    EXPECT_EQ(stick.Left, s.left);
    EXPECT_EQ(stick.Right, s.right);
  }
}

}  // namespace
}  // namespace airtime
