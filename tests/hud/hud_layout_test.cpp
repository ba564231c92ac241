// Where the display puts things: elements at their viewport points before the HUD camera, the stunt line
// sliding down, shadow copies around their texts by the screen's width, and the "HUD Size" slider.
#include "engine/gui/gui_state.h"
#include "hud/hud_fixture.h"
#include "platform/render.h"

namespace airtime {
namespace {

using HudLayout = HudTest;

// Compares each axis on its own with an absolute tolerance, so a failure names the axis that is
// off.
void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Turns each element's world position back into the HUD camera's viewport, where x and y are
// fractions of the picture and z is the distance from the camera. The depths matter as much as the
// places: the meter back at 3 must stay behind the meters at 2.
TEST_F(HudLayout, ElementsStandAtTheirViewportPointsBeforeTheHudCamera) {
  HUDScript& hud = showVehicle();
  hud.stuntPos = 0.1f;
  const float slide = hud.stuntPos;  // placed before this frame's slide
  runFrames(1);
  Camera& cam = *hud.cam;
  struct {
    const char* what;
    Node* element;
    Vector3 viewport;
  } cases[] = {
      {"meters", hud.meters.get(), {0.02f, 0.04f, 2.0f}},
      {"boost meter", hud.boostMeter.get(), {0.02f, 0.04f, 2.001f}},
      {"rpm meter", hud.rpmMeter.get(), {0.02f, 0.04f, 2.001f}},
      {"meter shade", hud.meterShade.get(), {0.02f, 0.04f, 2.0f}},
      {"meter back", hud.meterBack.get(), {0.02f, 0.04f, 3.0f}},
      {"stunt line", hud.stuntScore.get(), {0.5f, 0.04f - slide, 1.0f}},
      {"score", hud.totalScore.get(), {0.97f, 0.95f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectNear(cam.worldToViewportPoint(c.element->position()), c.viewport);
  }
  // Slid out, the stunt line stands half a picture lower.
  hud.stuntPos = 0.5f;
  // Here stuntPos is read after the frame, so the frame must also leave it at 0.5 within the
  // tolerance. The expected height is 0.04 - 0.5 = -0.46, below the picture's bottom edge at 0.
  runFrames(1);
  EXPECT_NEAR(cam.worldToViewportPoint(hud.stuntScore->position()).y, 0.04f - hud.stuntPos, 1e-3f);
  EXPECT_LT(cam.worldToViewportPoint(hud.stuntScore->position()).y, 0.0f);
}

// The offset shrinks in proportion to the width: twice the pixels, 1920 against 960, halves it
// from 0.024 to 0.012. Shadows 0 to 3 lie right, below, left and above.
TEST_F(HudLayout, ShadowCopiesSitAroundTheirTextFartherOnNarrowScreens) {
  struct {
    int width;
    float offset;
  } cases[] = {{960, 0.024f}, {1920, 0.012f}};
  const HudText groups[] = {HudText::StuntScore, HudText::StuntScoreSmall, HudText::TotalScore, HudText::TempScore};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    engine().graphics().setScreenSize(c.width, c.width * 9 / 16);
    HUDScript& hud = showVehicle();
    runFrames(1);
    for (HudText group : groups) {
      // The depth is taken from shadow 0 and then required of the other three, so all four must
      // share it.
      float z = hud.textNode(hudShadow(group, 0))->localPosition().z;  // behind the text, as the template has it
      expectNear(hud.textNode(hudShadow(group, 0))->localPosition(), {c.offset, 0, z});
      expectNear(hud.textNode(hudShadow(group, 1))->localPosition(), {0, -c.offset, z});
      expectNear(hud.textNode(hudShadow(group, 2))->localPosition(), {-c.offset, 0, z});
      expectNear(hud.textNode(hudShadow(group, 3))->localPosition(), {0, c.offset, z});
      EXPECT_GT(z, 0.0f);
    }
    world().destroy(hud.node());
  }
}

// Stands in for a window where the player dragged the slider to `dragTo`.
class DraggedSlider final : public GuiBackend {
 public:
  explicit DraggedSlider(float to) : dragTo(to) {}
  void label(int, Rect, const std::string&) override {}
  bool button(int, Rect, const std::string&) override { return false; }
  // Ignores the bounds and the current value, so whatever size the camera had, the answer is
  // dragTo.
  float horizontalSlider(int, Rect, float, float, float) override { return dragTo; }
  float dragTo;
};

TEST_F(HudLayout, TheHudSizeSliderSetsTheHudCamerasSize) {
  HUDScript& hud = showVehicle();
  runFrames(1);
  const std::vector<GuiWidget>& drawn = world().gui().drawn();
  // Stops the test here on a wrong count, because the checks below index both widgets.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, GuiWidget::Kind::Label);
  EXPECT_EQ(drawn[0].text, "HUD Size");
  // On the fixture's 1280 by 720 screen, 25.6 is 0.02 of the width and 108 is 0.15 of the height.
  // The slider's top at 144 is 0.2 of the height and its length of 128 is 0.1 of the width.
  EXPECT_NEAR(drawn[0].rect.x, 25.6f, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.y, 108.0f, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.width, 100.0f, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.height, 100.0f, 1e-3f);
  EXPECT_EQ(drawn[1].kind, GuiWidget::Kind::HorizontalSlider);
  EXPECT_NEAR(drawn[1].rect.x, 25.6f, 1e-3f);
  EXPECT_NEAR(drawn[1].rect.y, 144.0f, 1e-3f);
  EXPECT_NEAR(drawn[1].rect.width, 128.0f, 1e-3f);
  EXPECT_NEAR(drawn[1].rect.height, 20.0f, 1e-3f);
  EXPECT_EQ(drawn[1].min, 2.0f);
  EXPECT_EQ(drawn[1].max, 7.0f);
  EXPECT_EQ(drawn[1].value, hud.cam->orthographicSize);

  DraggedSlider slider(6.5f);
  engine().gui().setBackend(&slider);
  runFrames(1);
  // The backend is a local of this test while the engine lives until the fixture is torn down, so
  // it is taken out before it goes out of scope.
  engine().gui().setBackend(nullptr);
  EXPECT_EQ(hud.cam->orthographicSize, 6.5f);
}

}  // namespace
}  // namespace airtime
