// The game's HUD template: every element the display writes or places is there with what it needs, on the HUD
// layer, before an orthographic camera.
#include "hud/hud_fixture.h"
#include "platform/render.h"

namespace airtime {
namespace {

using HudTemplate = HudTest;

TEST_F(HudTemplate, EveryElementHasItsTextOrMeterAndSitsOnTheHudLayer) {
  HUDScript& hud = showVehicle();
  ASSERT_TRUE(hud.cam);
  EXPECT_TRUE(hud.cam->orthographic);
  EXPECT_GE(hud.cam->orthographicSize, 2.0f);  // within the HUD Size slider's range
  EXPECT_LE(hud.cam->orthographicSize, 7.0f);
  for (std::size_t i = 0; i < kHudTextCount; ++i) {
    SCOPED_TRACE(i);
    Node* element = hud.textNode(static_cast<HudText>(i));
    ASSERT_NE(element, nullptr);
    EXPECT_NE(element->getComponent<TextMesh>(), nullptr);
    EXPECT_EQ(element->layer(), 5);
  }
  const Ref<Node>* meters[] = {&hud.meters, &hud.boostMeter, &hud.tempBoostMeter, &hud.rpmMeter,
                               &hud.meterShade, &hud.meterBack, &hud.comboostMeterShade};
  for (const Ref<Node>* meter : meters) {
    ASSERT_TRUE(*meter);
    SCOPED_TRACE((*meter)->name());
    ASSERT_NE((*meter)->getComponent<MeshFilter>(), nullptr);
    EXPECT_NE((*meter)->getComponent<MeshFilter>()->mesh(), nullptr);
    ASSERT_NE((*meter)->getComponent<MeshRenderer>(), nullptr);
    EXPECT_NE((*meter)->getComponent<MeshRenderer>()->material(), nullptr);
    EXPECT_EQ((*meter)->layer(), 5);
  }
  EXPECT_TRUE(hud.comboostMeter);
  EXPECT_TRUE(hud.comboostMeterBack);
  EXPECT_TRUE(hud.comboostText);
  EXPECT_EQ(hud.boostColors.size(), 5u);  // boost types 0 to 4
  // The fills are cut by "_Cutoff".
  EXPECT_EQ(hud.boostMat->blendMode, BlendMode::Cutout);
  EXPECT_EQ(hud.rpmMeter->getComponent<MeshRenderer>()->material()->blendMode, BlendMode::Cutout);
}

TEST_F(HudTemplate, StaysOffUntilItIsGivenAVehicle) {
  Node& hud = world().instantiate(engine().assets().templateAt("templates/hud.json"));
  EXPECT_FALSE(hud.activeSelf());
  hud.getComponent<HUDScript>()->followVehicle(vehicle().node());
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_EQ(hud.getComponent<HUDScript>()->targetScript.get(), &vehicle());
}

}  // namespace
}  // namespace airtime
