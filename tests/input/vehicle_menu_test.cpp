// The debug vehicle menu: its rules (button places, setting labels and presses, boost floors) and the hub that
// shows it, driven through the GUI seam as a player would click it: the settings, the choice of a vehicle and
// what it connects, and the menu gone afterwards with the time-scale slider still at work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera/camera_script.h"
#include "game_components.h"
#include "hud/hud_script.h"
#include "input/control_script.h"
#include "input/control_script_standard.h"
#include "input/vehicle_menu_rules.h"
#include "platform/math_expect.h"
#include "support/log_capture.h"
#include "support/test_engine.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

using test::isNear;

using test::expectRect;

// The rule functions are checked first as plain calls, without an engine. The VehicleMenu tests
// then run the real hub: SetUp() writes the vehicle templates and installs Player as the GUI
// backend, play() loads the scene, and click() queues button texts that Player answers during the
// next frame's GUI pass. What was drawn is read back from world().gui(), and what was chosen from
// the hub, camera and display. The hubs' shared sets are static, so TearDown() resets them.
TEST(VehicleMenuRules, ButtonsSitAtTheirScreenFractions) {
  // As fractions of the screen this is x 0.35, y 0.3, width 0.1 and height 0.05: 0.35 * 1280 = 448
  // and 0.3 * 720 = 216.
  expectRect(vehicleButtonRect(kVehicleButtons[0], 1280, 720), {448, 216, 128, 36});  // "RWD Car"
  expectRect(vehicleButtonRect(kVehicleButtons[11], 1280, 720), {704, 576, 128, 36});  // "Tank"
  // A second screen size shows that the place scales: 0.75 * 1920 = 1440 and 0.3 * 1080 = 324.
  expectRect(vehicleButtonRect(kVehicleButtons[12], 1920, 1080), {1440, 324, 192, 54});  // "Double Bus"
  // Setting buttons start at 0.02 of the width and are 0.15 wide; AutoShift sits at 0.5 of the
  // height and Units at 0.8.
  expectRect(settingButtonRect(MenuSetting::AutoShift, 1280, 720), {25.6f, 360, 192, 36});
  expectRect(settingButtonRect(MenuSetting::Units, 1280, 720), {25.6f, 576, 192, 36});
  EXPECT_EQ(kVehicleButtons[2].label, "Bike");
  EXPECT_EQ(kVehicleButtons[9].label, "3 Wheeler #2");
}

// The label describes the state before the press, and pressSetting() returns the state after it.
// The initialisers run in the order automatic shift, boost type, quality level, metric units.
TEST(VehicleMenuRules, SettingLabelsAndPresses) {
  struct {
    MenuSetting setting;
    MenuSettings before;
    const char* label;
    MenuSettings after;
  } cases[] = {
      {MenuSetting::AutoShift, {true, 0, 0, false}, "Auto Shift : On", {false, 0, 0, false}},
      {MenuSetting::AutoShift, {false, 0, 0, false}, "Auto Shift : Off", {true, 0, 0, false}},
      {MenuSetting::BoostType, {true, 3, 0, false}, "Boost Type: 3", {true, 4, 0, false}},
      {MenuSetting::Quality, {true, 0, 0, false}, "Quality: Low", {true, 0, 1, false}},
      {MenuSetting::Quality, {true, 0, 3, false}, "Quality: High", {true, 0, 0, false}},
      {MenuSetting::Units, {true, 0, 0, true}, "Units: Metric", {true, 0, 0, false}},
      {MenuSetting::Units, {true, 0, 0, false}, "Units: Imperial", {true, 0, 0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(settingLabel(c.setting, c.before), c.label);
    MenuSettings after = pressSetting(c.setting, c.before);
    // All four settings are compared in each case, so a press that also changed another setting
    // would fail.
    EXPECT_EQ(after.automaticShift, c.after.automaticShift);
    EXPECT_EQ(after.boostType, c.after.boostType);
    EXPECT_EQ(after.qualityLevel, c.after.qualityLevel);
    EXPECT_EQ(after.metricUnits, c.after.metricUnits);
  }
}

// A default MenuSettings starts at boost type 0, so five presses go through the whole cycle, with
// the fifth taking 4 back to 0.
TEST(VehicleMenuRules, BoostTypeCyclesOneToFourAndBackToZero) {
  MenuSettings s;
  std::vector<int> seen;
  for (int press = 0; press < 5; ++press) {
    s = pressSetting(MenuSetting::BoostType, s);
    seen.push_back(s.boostType);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
}

// Floors only raise a value. Type 2 needs a burn rate of at least 5 and a power of 0.8, type 3 a
// burn rate of 3 with the power left alone, and type 4 a burn rate of 3 and a power of 2. So {1,
// 3} under type 4 becomes {3, 3}, and types 0 and 1 change nothing.
TEST(VehicleMenuRules, BoostPowerFloorsOfTheBoostTypes) {
  struct {
    int boostType;
    BoostSettings fromTemplate, chosen;
  } cases[] = {
      {2, {2, 0.5f}, {5, 0.8f}}, {2, {7, 0.9f}, {7, 0.9f}}, {3, {1, 0.5f}, {3, 0.5f}}, {3, {4, 0.1f}, {4, 0.1f}},
      {4, {1, 3}, {3, 3}},       {4, {1, 1}, {3, 2}},       {0, {0.5f, 0.1f}, {0.5f, 0.1f}},
      {1, {0.5f, 0.1f}, {0.5f, 0.1f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.boostType << ", burn " << c.fromTemplate.burnRate << ", power "
                                    << c.fromTemplate.power);
    BoostSettings b = boostPowerFloors(c.boostType, c.fromTemplate);
    EXPECT_FLOAT_EQ(b.burnRate, c.chosen.burnRate);
    EXPECT_FLOAT_EQ(b.power, c.chosen.power);
  }
}

// Stands in for a player at the window: clicks the buttons of the given labels in the next GUI pass and drags
// the slider where asked.
class Player final : public GuiBackend {
 public:
  void label(int, Rect, const std::string&) override {}
  // A match uses up its entry, so one queued text presses one button once, and whatever is left in
  // clicks was never drawn. The text has to match exactly, including the current value in labels
  // such as "Boost Type: 0".
  bool button(int, Rect, const std::string& text) override {
    auto it = std::find(clicks.begin(), clicks.end(), text);
    if (it == clicks.end()) return false;
    clicks.erase(it);
    return true;
  }
  // Returning the value passed in means the slider was not touched; a negative dragTo stands for
  // that.
  float horizontalSlider(int, Rect, float value, float, float) override { return dragTo >= 0.0f ? dragTo : value; }

  std::vector<std::string> clicks;
  float dragTo = -1.0f;
};

// A level with the menu hub over thirteen vehicle templates ("Vehicle 0" to "Vehicle 12", each with a boost burn
// rate of 2, a boost power of 0.5 and a camera zoom of 3), a chase camera, a display switched off and a title.
class VehicleMenu : public EngineTest {
 protected:
  // Also called by hand after engine_.reset(), because a new engine has neither the backend nor
  // the screen size.
  void SetUp() override {
    std::string list;
    for (int i = 0; i < 13; ++i) {
      std::string name = "Vehicle " + std::to_string(i);
      writeAsset("templates/v" + std::to_string(i) + ".json",
                 R"({"template": ")" + name + R"(", "root": {"name": ")" + name + R"(", "components": [
                   {"type": "RigidBody"}, {"type": "BoxCollider"},
                   {"type": "VehicleParent", "boostBurnRate": 2, "boostPower": 0.5, "camZoom": 3}]}})");
      // Builds the inside of a JSON array, with a comma before each entry but the first:
      // "@templates/v0.json", "@templates/v1.json" and so on. The position in this list is the
      // index that a menu button selects.
      list += (i ? ", " : "") + std::string("\"@templates/v") + std::to_string(i) + ".json\"";
    }
    vehicles_ = list;
    engine().gui().setBackend(&player_);
    // The rectangles expected in the tests are worked out for this size.
    engine().gui().setScreenSize(1280, 720);
  }
  void TearDown() override {
    // The engine belongs to the base class and outlives player_, so it must let go of the pointer
    // before the fixture's members are destroyed.
    engine().gui().setBackend(nullptr);
    ControlScript::shared = ControlValues{};
    ControlScriptStandard::shared = ControlValues{};
    BKP_ControlScript1::shared = ControlValues{};
  }

  // hubClass becomes the hub's JSON type, and extra is pasted after the vehicle list, so it must
  // be empty or begin with a comma. The single frame already includes a GUI pass, which is why
  // tests can read the drawn widgets right after this call.
  void play(const std::string& hubClass = "ControlScript - Standard", const std::string& extra = "") {
    writeAsset("scenes/test.json", R"({"nodes": [
        {"id": "cam", "name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraScript", "distance": 8}]},
        {"id": "hud", "name": "Display", "active": false, "components": [{"type": "HUDScript"}]},
        {"id": "title", "name": "Title", "active": false},
        {"name": "Menu", "components": [{"type": ")" + hubClass + R"(", "mainCam": "cam", "hud": "hud",
           "title": "title", "spawnPointSet": [3, 2, 1], "spawnRotation": [1, 0, 0], "vehicles": [)" +
                                                   vehicles_ + "]" + extra + "}]}]}");
    registerGameComponents(engine().registry());
    engine().scenes().loadFile(assets_.path() / "scenes/test.json");
    runFrames(1);
    ASSERT_EQ(engine().scenes().lastError(), "");
  }
  // This also finds a BKP_ControlScript1, as the last test relies on when it clicks and reads the
  // result through the same type.
  ControlScriptStandard& menu() { return *world().findByName("Menu")->getComponent<ControlScriptStandard>(); }
  // The texts of the buttons of the last GUI pass, in order.
  std::vector<std::string> buttons() {
    std::vector<std::string> texts;
    for (const GuiWidget& w : world().gui().drawn())
      if (w.kind == GuiWidget::Kind::Button) texts.push_back(w.text);
    return texts;
  }
  // Gives null when no such button was drawn. The pointer leads into the GUI's own widget list, so
  // use it before running another frame.
  const GuiWidget* button(const std::string& text) {
    for (const GuiWidget& w : world().gui().drawn())
      if (w.kind == GuiWidget::Kind::Button && w.text == text) return &w;
    return nullptr;
  }
  // The labels must be those the coming pass will draw. That pass may still show the old text of a
  // pressed button, so tests run one more frame before looking for the new label.
  void click(std::vector<std::string> labels) {
    player_.clicks = std::move(labels);
    runFrames(1);
    EXPECT_TRUE(player_.clicks.empty()) << "a button to click was not on screen";
    // Drops leftovers, so a click that missed cannot go off in a later pass.
    player_.clicks.clear();
  }

  Player player_;
  std::string vehicles_;
};

TEST_F(VehicleMenu, ShowsTheSliderThirteenVehiclesAndFourSettingsAndTheTitle) {
  play();
  const std::vector<GuiWidget>& drawn = world().gui().drawn();
  // Two widgets for the time scale, its label and its slider, then the vehicle buttons and the
  // settings.
  ASSERT_EQ(drawn.size(), 2u + 13u + 4u);
  EXPECT_EQ(drawn[0].text, "Time Scale");
  EXPECT_EQ(drawn[1].kind, GuiWidget::Kind::HorizontalSlider);
  std::vector<std::string> expected;
  for (const VehicleButton& b : kVehicleButtons) expected.emplace_back(b.label);
  for (const char* s : {"Auto Shift : On", "Boost Type: 0", "Quality: Low", "Units: Imperial"}) expected.emplace_back(s);
  // The quality label follows the engine's graphics level, so the level is fixed and a frame drawn
  // before the texts are compared.
  engine().graphics().setQualityLevel(0);
  runFrames(1);
  EXPECT_EQ(buttons(), expected);
  expectRect(button("Limousine")->rect, {448, 576, 128, 36});
  expectRect(button("Boost Type: 0")->rect, {25.6f, 432, 192, 36});
  // The scene has the title switched off, so finding it by name proves that the menu turned it on.
  EXPECT_TRUE(world().findByName("Title")) << "the menu shows the title";
  EXPECT_FALSE(menu().newVehicle) << "no vehicle before a choice";
}

TEST_F(VehicleMenu, BoostTypeButtonCyclesAndQualityHighAtLevelThreeGoesToZero) {
  play();
  std::vector<std::string> labels;
  for (int press = 0; press < 5; ++press) {
    // Each press changes the label, so the text to click is made from the current boost type.
    click({"Boost Type: " + std::to_string(menu().boostType)});
    labels.push_back(std::to_string(menu().boostType));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "0"}));

  // The level is set behind the menu's back, and the frame after it lets the button pick up the
  // new label.
  engine().graphics().setQualityLevel(3);
  runFrames(1);
  ASSERT_NE(button("Quality: High"), nullptr);
  click({"Quality: High"});
  EXPECT_EQ(engine().graphics().qualityLevel(), 0);
  runFrames(1);
  EXPECT_NE(button("Quality: Low"), nullptr);
  click({"Quality: Low"});
  EXPECT_EQ(engine().graphics().qualityLevel(), 1);
}

TEST_F(VehicleMenu, UnitsButtonChangesOnlyTheMenusOwnSet) {
  play();
  // Sets a known value first, so that the check below can only fail through a write into the wrong
  // set.
  ControlScript::shared.metricUnits = false;
  click({"Units: Imperial"});
  EXPECT_TRUE(ControlScriptStandard::shared.metricUnits);
  EXPECT_FALSE(ControlScript::shared.metricUnits) << "the display keeps the units of ControlScript's set";
  runFrames(1);
  EXPECT_NE(button("Units: Metric"), nullptr);
}

// The templates have burn rate 2 and power 0.5, so the table shows the floors at work: type 3
// lifts the burn rate to 3 and leaves the power at 0.5, while type 4 lifts them to 3 and 2.
TEST_F(VehicleMenu, ChoosingAVehicleMakesItWithTheSettingsAndConnectsCameraAndDisplay) {
  struct {
    int boostType;
    float burnRate, power;
  } cases[] = {{0, 2, 0.5f}, {2, 5, 0.8f}, {3, 3, 0.5f}, {4, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "boost type " << c.boostType);
    engine_.reset();
    SetUp();
    play();
    click({"Auto Shift : On"});
    // Presses from 0 up to the wanted type, one frame each; for type 2 it clicks "Boost Type: 0"
    // and then "Boost Type: 1".
    for (int i = 0; i < c.boostType; ++i) click({"Boost Type: " + std::to_string(i)});
    click({"Bike"});
    // Read before the vehicle starts: without engine sounds these templates cannot boost and start drops the power.
    Node* car = menu().newVehicle.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Vehicle 2");
    // The hub keeps the chosen template in vehicle and the object made from it in newVehicle.
    // "Bike" is button 2 and so stands for entry 2 of the list.
    EXPECT_EQ(menu().vehicle.get(), menu().vehicles[2].get());
    EXPECT_TRUE(isNear(car->position(), {3, 2, 1}, 1e-6f));
    // The scene's spawnRotation of [1, 0, 0] acts as the direction to face, not as angles.
    EXPECT_TRUE(isNear(car->forward(), {1, 0, 0}, 1e-4f));
    const VehicleParent& chosen = *car->getComponent<VehicleParent>();
    EXPECT_FALSE(chosen.autoShift);
    EXPECT_EQ(chosen.boostType, c.boostType);
    EXPECT_FLOAT_EQ(chosen.boostBurnRate, c.burnRate);
    EXPECT_FLOAT_EQ(chosen.boostPower, c.power);
    const CameraScript& camera = *world().findByName("Main Camera")->getComponent<CameraScript>();
    EXPECT_EQ(camera.target.get(), car);
    EXPECT_FLOAT_EQ(camera.distance, 8 + 3) << "the vehicle's zoom added";
    Node* display = world().findByName("Display");
    ASSERT_NE(display, nullptr) << "switched on";
    EXPECT_EQ(display->getComponent<HUDScript>()->target.get(), car);
    EXPECT_EQ(world().findByName("Title"), nullptr) << "hidden again";
  }
}

TEST_F(VehicleMenu, AfterAChoiceOnlyTheSliderStaysAndStillSetsTheTimeScale) {
  play();
  click({"Tank"});
  ASSERT_NE(menu().newVehicle.get(), nullptr);
  Node* chosen = menu().newVehicle.get();
  // The pass in which the choice was made had already drawn menu buttons, so a further frame is
  // needed to see the menu gone.
  runFrames(1);
  ASSERT_EQ(world().gui().drawn().size(), 2u) << "only the label and the slider";
  // Queued directly and not through click(), which would fail on entries left over; here they are
  // meant to stay.
  player_.clicks = {"RWD Car", "Auto Shift : On"};
  runFrames(1);
  EXPECT_EQ(player_.clicks.size(), 2u) << "no menu button to press";
  EXPECT_EQ(menu().newVehicle.get(), chosen);
  EXPECT_TRUE(menu().automaticShift);
  player_.dragTo = 0.4f;
  runFrames(1);
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0.4f);
  // The physics step shrinks with the time scale, 0.01 * 0.4 = 0.004.
  EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), 0.004f);
}

TEST_F(VehicleMenu, AnIndexSetBeforehandChoosesAtTheFirstPassAndABadOneIsReported) {
  // 12 is the last valid index for thirteen vehicles. No click is queued, so the vehicle can only
  // come from the preset index.
  play("ControlScript - Standard", R"(, "vehicleIndex": 12)");
  ASSERT_NE(menu().newVehicle.get(), nullptr);
  EXPECT_EQ(menu().newVehicle->name(), "Vehicle 12");

  engine_.reset();
  SetUp();
  // Capturing starts after the valid case, so the single error counted below belongs to index 13.
  LogCapture log;
  play("ControlScript - Standard", R"(, "vehicleIndex": 13)");
  EXPECT_FALSE(menu().newVehicle);
  EXPECT_EQ(menu().vehicleIndex, -1) << "the menu waits for a button again";
  EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
  // buttons() leaves out the slider and its label, so this is the full menu of vehicles and
  // settings, still on offer after the bad index.
  EXPECT_EQ(buttons().size(), 13u + 4u);
}

TEST_F(VehicleMenu, TheCopyKeepsASetOfItsOwn) {
  // A marker in the other class's set, which the copy's start must leave alone while it writes the
  // scene's spawn point into its own.
  ControlScriptStandard::shared.spawnPoint = {9, 9, 9};
  play("BKP_ControlScript1");
  EXPECT_TRUE(isNear(BKP_ControlScript1::shared.spawnPoint, {3, 2, 1}, 1e-6f));
  EXPECT_TRUE(isNear(ControlScriptStandard::shared.spawnPoint, {9, 9, 9}, 1e-6f));
  click({"Double Bus"});
  EXPECT_EQ(world().findByName("Menu")->getComponent<ControlScriptStandard>()->newVehicle->name(), "Vehicle 12");
}

}  // namespace
}  // namespace airtime
