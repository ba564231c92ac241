// The meters on the game's HUD template: the boost meter's own material, its colour per boost type, fill and
// dimming; the combo meter's parts for the combo boost types; the engine-speed meter.
#include <cmath>

#include "hud/hud_fixture.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace airtime {
namespace {

using HudMeters = HudTest;

// The node must carry a MeshRenderer, since the result of the lookup is used unchecked.
Material* materialOn(const Ref<Node>& node) { return node->getComponent<MeshRenderer>()->material(); }

// Leaves alpha out; a test that cares about it checks it separately.
void expectRgb(Color actual, Color expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(HudMeters, TheBoostMeterGetsItsOwnCopyInItsBoostTypesColour) {
  Material& asset = dynamic_cast<Material&>(engine().assets().assetAt("materials/hud_boost_fill.material.json", typeid(Material)));
  // Set before showVehicle, which picks the meter's colour from the type. No frame runs in this
  // test, so the material copy and its colour must be in place as soon as the vehicle is handed
  // over.
  vehicle().boostType = 2;
  HUDScript& hud = showVehicle();
  ASSERT_TRUE(hud.boostMat);
  EXPECT_EQ(materialOn(hud.boostMeter), hud.boostMat.get());
  EXPECT_NE(hud.boostMat.get(), &asset);
  EXPECT_EQ(hud.initialBoostColor, hud.boostColors.at(2));
  EXPECT_EQ(hud.boostMat->color(), hud.boostColors.at(2));
  EXPECT_EQ(asset.color(), Color::white());  // the file's material stays as it is
}

TEST_F(HudMeters, BoostMeterDimsOnlyForSlowRefillingTypesWithAPartlyEmptyMeter) {
  struct {
    int boostType;
    float boost;
    float constant;
  } cases[] = {{0, 0.5f, 0.0f}, {2, 0.5f, -1.0f}, {2, 1.0f, 0.0f}, {3, 0.5f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.boostType << " boost " << c.boost);
    vehicle().boostType = c.boostType;
    vehicle().boost = c.boost;
    HUDScript& hud = showVehicle();
    // Two seconds of frames let the colour settle before it is compared with its end value.
    runFrames(120);
    EXPECT_EQ(hud.boostTypeConstant, c.constant);
    Color initial = hud.initialBoostColor;
    // For type 2 at half boost the constant is -1, so each channel ends 0.05 under the initial
    // colour; the other rows have 0 and keep it. The cutoff runs against the fill: a full meter
    // gives 0, half a meter 0.5.
    expectRgb(hud.boostMat->color(), {initial.r + 0.05f * c.constant, initial.g + 0.05f * c.constant,
                                      initial.b + 0.05f * c.constant});
    EXPECT_NEAR(hud.boostMat->getFloat("_Cutoff"), 1.0f - c.boost, 1e-3f);
    world().destroy(hud.node());
  }
}

// Same type and fill as the row that dims above, so a constant of 0 shows that boosting cancels
// the dimming. The pulse keeps moving, hence a range for red instead of one value; green must rise
// by the same amount, which keeps the change a plain brightening.
TEST_F(HudMeters, BoostingBrightensTheMeterWithThePulse) {
  vehicle().boostType = 2;
  vehicle().boost = 0.5f;
  vehicle().boosting = true;
  HUDScript& hud = showVehicle();
  runFrames(120);
  EXPECT_EQ(hud.boostTypeConstant, 0.0f);
  Color c = hud.boostMat->color(), initial = hud.initialBoostColor;
  EXPECT_GT(c.r, initial.r + 0.03f);
  EXPECT_LT(c.r, initial.r + 0.101f);
  EXPECT_NEAR(c.g - initial.g, c.r - initial.r, 1e-4f);
}

// Types 1 and 3 are the combo types. For them the combo parts are active and the frame and back
// nodes carry the combo meshes; for the others the parts are off and the frame is the template's
// plain mesh.
TEST_F(HudMeters, ComboBoostTypesShowTheComboMeterAndOthersDoNot) {
  struct {
    int boostType;
    bool combo;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}};
  const Mesh& plainFrame = dynamic_cast<Mesh&>(engine().assets().assetAt("meshes/hud_meter_frame.mesh.json", typeid(Mesh)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boostType);
    vehicle().boostType = c.boostType;
    vehicle().tempBoost = 0.25f;
    HUDScript& hud = showVehicle();
    runFrames(120);
    EXPECT_EQ(hud.tempBoostMeter->activeSelf(), c.combo);
    EXPECT_EQ(hud.comboostText->activeSelf(), c.combo);
    EXPECT_EQ(hud.comboostMeterShade->activeSelf(), c.combo);
    const Mesh* frame = hud.meters->getComponent<MeshFilter>()->mesh();
    const Mesh* back = hud.meterBack->getComponent<MeshFilter>()->mesh();
    EXPECT_EQ(frame == hud.comboostMeter.get(), c.combo);
    EXPECT_EQ(back == hud.comboostMeterBack.get(), c.combo);
    EXPECT_EQ(frame == &plainFrame, !c.combo);
    if (c.combo) {
      // Only combo types are asked for this material, and it must not be the boost meter's, as the
      // two have different fills and colours. A tempBoost of 0.25 gives a cutoff of 1 - 0.25 =
      // 0.75.
      ASSERT_TRUE(hud.tempBoostMat);
      EXPECT_EQ(materialOn(hud.tempBoostMeter), hud.tempBoostMat.get());
      EXPECT_NE(hud.tempBoostMat.get(), hud.boostMat.get());
      EXPECT_NEAR(hud.tempBoostMat->getFloat("_Cutoff"), 0.75f, 1e-3f);
      Color initial = hud.initialBoostColor;
      expectRgb(hud.tempBoostMat->color(), {initial.r - 0.2f, initial.g - 0.2f, initial.b - 0.2f});
    }
    world().destroy(hud.node());
  }
}

TEST_F(HudMeters, AVehicleWithoutAComboTypeAfterOneWithGetsThePlainMeterBack) {
  vehicle().boostType = 3;
  HUDScript& hud = showVehicle();
  // This is the combo meter's frame mesh, so the inequality below means that it has been taken off
  // the meter again.
  const Mesh* plainFrame = hud.comboostMeter.get();
  vehicle().boostType = 0;
  // Run again by hand on the same display, with no frame in between, so the switch in each
  // direction must be complete when the call returns.
  hud.startDisplay();
  EXPECT_NE(hud.meters->getComponent<MeshFilter>()->mesh(), plainFrame);
  EXPECT_FALSE(hud.tempBoostMeter->activeSelf());
  EXPECT_FALSE(hud.comboostText->activeSelf());
  vehicle().boostType = 1;
  hud.startDisplay();
  EXPECT_EQ(hud.meters->getComponent<MeshFilter>()->mesh(), hud.comboostMeter.get());
  EXPECT_TRUE(hud.tempBoostMeter->activeSelf());
}

TEST_F(HudMeters, EngineSpeedMeterFollowsTheEnginePitch) {
  AudioSource& engineSound = vehicle().node().addComponent<AudioSource>();
  vehicle().engine = &engineSound;
  vehicle().minPitch = 0.5f;
  vehicle().maxPitch = 1.5f;
  HUDScript& hud = showVehicle();
  Material* rpm = materialOn(hud.rpmMeter);
  struct {
    float pitch, fill;
  } cases[] = {{0.5f, 0.0f}, {1.0f, 0.5f}, {1.5f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    engineSound.pitch = c.pitch;
    runFrames(1);
    EXPECT_NEAR(rpm->getFloat("_Cutoff"), 1.0f - c.fill, 1e-5f);
    EXPECT_NEAR(rpm->color().r, c.fill * 1.2f, 1e-5f);
    EXPECT_NEAR(rpm->color().g, std::max(1.2f - c.fill, 0.2f) + 0.1f, 1e-5f);
  }
  // Stopped time and an engine-less vehicle leave the meter as it is.
  world().time().setTimeScale(0.0f);
  // The last row left the meter full, with a cutoff of 0. This pitch would move it to 1, so a
  // cutoff still at 0 proves that the frame did not touch it.
  engineSound.pitch = 0.5f;
  runFrames(1);
  EXPECT_NEAR(rpm->getFloat("_Cutoff"), 0.0f, 1e-5f);
  // Time runs again, so the missing engine is the only thing left that can hold the meter still.
  world().time().setTimeScale(1.0f);
  vehicle().hasEngine = false;
  runFrames(1);
  EXPECT_NEAR(rpm->getFloat("_Cutoff"), 0.0f, 1e-5f);
}

TEST_F(HudMeters, TheMeterBackgroundBrightensWhileBoosting) {
  HUDScript& hud = showVehicle();
  Material* back = materialOn(hud.meterBack);
  vehicle().boosting = true;
  // The background eases towards its colour, so both directions get two seconds. Boosting ends 0.1
  // higher in each of red, green and blue than the resting colour checked below.
  runFrames(120);
  expectRgb(back->color(), {0.5f, 0.52f, 0.6f});
  EXPECT_NEAR(back->color().a, 0.7f, 1e-3f);
  vehicle().boosting = false;
  runFrames(120);
  expectRgb(back->color(), {0.4f, 0.42f, 0.5f});
}

}  // namespace
}  // namespace airtime
