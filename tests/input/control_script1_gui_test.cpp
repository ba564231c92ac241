// ControlScript1's GUI pass through the GUI seam, headless: the "Time Scale" label and the slider at their
// pixel rectangles, and the slider's value driving the time scale and the physics step.
#include <gtest/gtest.h>

#include "input/control_script1.h"
#include "platform/gui.h"
#include "platform/math_expect.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Stands in for a window where the player dragged the slider to `dragTo`.
class DraggedSlider final : public GuiBackend {
 public:
  explicit DraggedSlider(float to) : dragTo(to) {}
  void label(int, Rect, const std::string&) override {}
  bool button(int, Rect, const std::string&) override { return false; }
  float horizontalSlider(int, Rect, float value, float, float) override {
    given = value;
    return dragTo;
  }
  float dragTo;
  float given = -1.0f;
};

class ControlScript1Gui : public EngineTest {
 protected:
  ControlScript1& addHub() {
    auto& hub = world().createNode("Hub").addComponent<ControlScript1>();
    hub.newVehicle = &world().createNode("Car");
    return hub;
  }
};

using test::expectRect;

TEST_F(ControlScript1Gui, DrawsTheTimeScaleLabelAndSliderAtTheirPixelRectangles) {
  engine().gui().setScreenSize(1280, 720);
  addHub();
  world().time().setTimeScale(0.25f);
  runFrames(2);  // the list holds the latest frame only
  const std::vector<GuiWidget>& drawn = world().gui().drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, GuiWidget::Kind::Label);
  EXPECT_EQ(drawn[0].text, "Time Scale");
  expectRect(drawn[0].rect, {25.6f, 36.0f, 100.0f, 100.0f});
  EXPECT_EQ(drawn[1].kind, GuiWidget::Kind::HorizontalSlider);
  expectRect(drawn[1].rect, {25.6f, 72.0f, 128.0f, 20.0f});
  EXPECT_EQ(drawn[1].min, 0.0f);
  EXPECT_EQ(drawn[1].max, 1.0f);
  // Headless the slider keeps its value: the time scale and step stay as they were set.
  EXPECT_FLOAT_EQ(drawn[1].value, 0.25f);
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), 0.0025f);
}

TEST_F(ControlScript1Gui, RectanglesFollowTheScreenSize) {
  engine().gui().setScreenSize(1920, 1080);
  addHub();
  runFrames(1);
  const std::vector<GuiWidget>& drawn = world().gui().drawn();
  ASSERT_EQ(drawn.size(), 2u);
  expectRect(drawn[0].rect, {38.4f, 54.0f, 100.0f, 100.0f});
  expectRect(drawn[1].rect, {38.4f, 108.0f, 192.0f, 20.0f});
}

TEST_F(ControlScript1Gui, TheSlidersValueSetsTheTimeScaleAndFixedStep) {
  DraggedSlider slider(0.3f);
  engine().gui().setBackend(&slider);
  addHub();
  world().time().setTimeScale(0.8f);
  runFrames(1);
  EXPECT_FLOAT_EQ(slider.given, 0.8f);
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0.3f);
  EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), 0.003f);
  EXPECT_FLOAT_EQ(world().gui().drawn().at(1).value, 0.3f);
  engine().gui().setBackend(nullptr);
}

TEST(GuiStateHeadless, ButtonsAreNotClickedSlidersKeepValuesAndTextsAreCollected) {
  GuiState gui;
  EXPECT_FALSE(gui.button({1, 2, 3, 4}, "OK"));
  EXPECT_FLOAT_EQ(gui.horizontalSlider({0, 0, 10, 10}, 2.0f, 0.0f, 1.0f), 2.0f);
  gui.label({5, 6, 7, 8}, "跳跃： 12");
  ASSERT_EQ(gui.drawn().size(), 3u);
  EXPECT_EQ(gui.drawn()[0].kind, GuiWidget::Kind::Button);
  EXPECT_EQ(gui.drawn()[2].text, "跳跃： 12");
  EXPECT_TRUE(gui.characters().count(U'跳'));
  EXPECT_TRUE(gui.characters().count(U'跃'));
  EXPECT_TRUE(gui.characters().count(U'：'));
  int generation = gui.characterGeneration();
  gui.label({}, "跳 1");
  EXPECT_EQ(gui.characterGeneration(), generation);
  gui.beginFrame();
  EXPECT_TRUE(gui.drawn().empty());
}

TEST(Utf8, DecodesChineseAndReplacesBadBytes) {
  EXPECT_EQ(decodeUtf8("a跳"), std::u32string(U"a跳"));
  EXPECT_EQ(decodeUtf8("\xE8\xB7"), std::u32string(U"\uFFFD\uFFFD"));
}

}  // namespace
}  // namespace airtime
