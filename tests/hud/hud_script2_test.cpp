// HUDScript2, the display of the second vehicle family: the same read-outs from ControlScript2's units, written
// through the text components it found at creation.
#include "hud/hud_fixture.h"
#include "hud/hud_script2.h"

namespace airtime {
namespace {

using HudScript2 = HudTest;

// The two hubs have opposite units in each row, so a display reading the wrong one would show the
// other number. This is why the flags are set one by one and not through setMetric, which gives
// both the same value.
TEST_F(HudScript2, ReadsTheUnitsOfTheSecondHubsValues) {
  struct {
    bool metricFirst, metricSecond;
    const char* shown;
  } cases[] = {{false, true, "100"}, {true, false, "62"}};
  vehicle().forwardSpeed = 27.8f;
  for (const auto& c : cases) {
    ControlScript::shared.metricUnits = c.metricFirst;
    ControlScript2::shared.metricUnits = c.metricSecond;
    HUDScript& hud = showVehicle("templates/hud2.json");
    ASSERT_NE(dynamic_cast<HUDScript2*>(&hud), nullptr);
    runFrames(1);
    EXPECT_EQ(textOf(hud, HudText::Speedometer), c.shown);
    EXPECT_EQ(hud.distUnit2, c.metricSecond ? " m" : " yds");
    world().destroy(hud.node());
  }
}

// The main car's controller is a plain VehicleParent. HUDScript takes it, while HUDScript2 is left
// with no target. The fixture's car, a VehicleParent2, is then accepted by both, so an earlier
// refusal does not stop a later vehicle.
TEST_F(HudScript2, ShowsOnlyAVehicleOfTheSecondFamily) {
  Node& mainCar = world().createNode("Main Car");
  auto& mainController = mainCar.addComponent<VehicleParent>();
  mainController.setEnabled(false);
  for (const char* path : {"templates/hud.json", "templates/hud2.json"}) {
    SCOPED_TRACE(path);
    Node& display = world().instantiate(engine().assets().templateAt(path));
    HUDScript& hud = *display.getComponent<HUDScript>();
    static_cast<VehicleFollower&>(hud).followVehicle(mainCar);
    bool second = dynamic_cast<HUDScript2*>(&hud) != nullptr;
    EXPECT_EQ(hud.targetScript.get(), second ? nullptr : &mainController);
    static_cast<VehicleFollower&>(hud).followVehicle(vehicle().node());
    EXPECT_EQ(hud.targetScript.get(), &vehicle());
  }
}

TEST_F(HudScript2, WritesThroughTheTextsFoundAtCreation) {
  auto& hud = dynamic_cast<HUDScript2&>(showVehicle("templates/hud2.json"));
  EXPECT_EQ(hud.speedometerText.get(), hud.speedometer->getComponent<TextMesh>());
  EXPECT_EQ(hud.stuntScoreSmallShadow3Text.get(), hud.stuntScoreShadowSmall3->getComponent<TextMesh>());
  EXPECT_EQ(hud.totalScoreShadow0Text.get(), hud.totalScoreShadow0->getComponent<TextMesh>());
  // A text component put on the element later is not the one it writes to; HUDScript would find it.
  Node& gear = *hud.gear;
  world().destroy(*gear.getComponent<TextMesh>());
  // A frame runs while the gear has no text, so the display must cope with its absence before a
  // new one is added.
  runFrames(1);
  TextMesh& later = gear.addComponent<TextMesh>();
  vehicle().gear = 4;
  runFrames(1);
  EXPECT_EQ(later.text, "");
  // The shadow shows that the gear was written in this frame, so the empty text above was passed
  // over and not merely late.
  EXPECT_EQ(textOf(hud, HudText::GearShadow), "4");

  // The same steps with HUDScript, which looks the component up as it writes: the gear is still 4,
  // and one frame puts it into the new text.
  auto& first = *showVehicle().node().getComponent<HUDScript>();
  Node& firstGear = *first.gear;
  world().destroy(*firstGear.getComponent<TextMesh>());
  runFrames(1);
  TextMesh& found = firstGear.addComponent<TextMesh>();
  runFrames(1);
  EXPECT_EQ(found.text, "4");
}

}  // namespace
}  // namespace airtime
