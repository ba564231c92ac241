// Retained widgets: layout, pointer clicks and drags, programmatic submits, slider ranges.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/finger_touch.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using test::finger;

// Gives each test a canvas to hang elements on and a way to play touches frame by frame.
// Rectangles are settled by layout during a frame, so tests call frame() before they read them.
class RetainedWidgets : public EngineTest {
 protected:
  void SetUp() override { canvas_ = &world().createNode("Canvas"); canvas_->addComponent<Canvas>(); }

  // Hangs a new node under parent, or under the canvas if none is given. Anchors keep their
  // defaults, which put both corners at the parent's top left, so the offsets are then plain
  // pixels from there: {100, 100} to {300, 200} is a box 200 wide and 100 high.
  template <class T>
  T& add(const char* name, Vector2 offsetMin, Vector2 offsetMax, Node* parent = nullptr) {
    Node& node = (parent ? *parent : *canvas_).addChild(name);
    T& element = node.addComponent<T>();
    element.offsetMin = offsetMin;
    element.offsetMax = offsetMax;
    return element;
  }
  // The list replaces the touches of the frame before, so an empty one means that no finger is on
  // the screen.
  void frame(std::vector<Touch> touches) {
    engine().input().setTouches(std::move(touches));
    runFrames(1);
  }

  Node* canvas_ = nullptr;
};

TEST_F(RetainedWidgets, LayoutPlacesElementsByAnchorsAndOffsetsInTheirParent) {
  // A panel over the right half of the screen, a strip along its top and a box at its centre.
  auto& panel = add<Image>("Panel", {0, 0}, {0, 0});
  panel.anchorMin = {0.5f, 0.0f};
  panel.anchorMax = {1.0f, 1.0f};
  // Stretches with the panel, whose left edge is at 640 and right edge at 1280: x runs from 640 +
  // 10 to 1280 - 10, which gives a width of 620. Both vertical anchors are 0, so y runs from 10 to
  // 50.
  auto& strip = add<Image>("Strip", {10, 10}, {-10, 50}, &panel.node());
  strip.anchorMax = {1.0f, 0.0f};
  // Both anchors sit at the panel's centre, (960, 360), so the offsets of -50 and -20 put the
  // corner at (910, 340) and the size is 100 by 40.
  auto& box = add<Text>("Box", {-50, -20}, {50, 20}, &panel.node());
  box.anchorMin = box.anchorMax = {0.5f, 0.5f};
  Text& shared = box.node().addComponent<Text>();  // shares its node's rectangle
  frame({});
  struct {
    const UiElement& element;
    Rect expected;
  } cases[] = {{panel, {640, 0, 640, 720}}, {strip, {650, 10, 620, 40}}, {box, {910, 340, 100, 40}},
               {shared, {910, 340, 100, 40}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element.node().name());
    EXPECT_FLOAT_EQ(c.element.rect().x, c.expected.x);
    EXPECT_FLOAT_EQ(c.element.rect().y, c.expected.y);
    EXPECT_FLOAT_EQ(c.element.rect().width, c.expected.width);
    EXPECT_FLOAT_EQ(c.element.rect().height, c.expected.height);
  }
}

TEST_F(RetainedWidgets, ANodesLocalPositionMovesItsWidgetAndItsTurnTurnsItsPicture) {
  auto& panel = add<Image>("Panel", {100, 100}, {300, 200});
  auto& badge = add<Image>("Badge", {0, 0}, {20, 20}, &panel.node());
  panel.node().setLocalPosition({30, 40, 0});  // pixels: right and up
  badge.node().setLocalEulerAngles({0, 0, 90});
  frame({});
  EXPECT_FLOAT_EQ(panel.rect().x, 130.0f);
  // Node positions count upwards but rectangles count down from the top, so moving up by 40 turns
  // 100 into 60.
  EXPECT_FLOAT_EQ(panel.rect().y, 60.0f);
  EXPECT_FLOAT_EQ(badge.rect().x, 130.0f);  // inside the moved panel
  EXPECT_FLOAT_EQ(badge.rect().y, 60.0f);
  const std::vector<GuiShape>& shapes = engine().gui().shapes();
  // The shapes are indexed below, so a wrong count has to stop the test. The parent's shape comes
  // before its child's.
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_FLOAT_EQ(shapes[0].angle, 0.0f);
  EXPECT_NEAR(shapes[1].angle, 90.0f, 1e-3f);  // counter-clockwise on the screen
}

TEST_F(RetainedWidgets, ASliderThatIsNotInteractableOnlyShowsItsValue) {
  auto& slider = add<Slider>("Fill", {100, 300}, {300, 320});
  slider.interactable = false;
  // A second canvas with a lower sorting order, holding a button at exactly the slider's place,
  // shows where the touch ends up.
  Node& lower = world().createNode("Lower Canvas");
  lower.addComponent<Canvas>().sortingOrder = -1;
  auto& under = add<Button>("Under", {100, 300}, {300, 320}, &lower);
  int clicks = 0;
  under.onClick.add([&clicks] { ++clicks; });
  // This point is three quarters along the slider, so a slider that took the touch would leave 0.
  frame({finger(TouchPhase::Began, 250, 310)});
  frame({finger(TouchPhase::Ended, 250, 310)});
  EXPECT_EQ(slider.value(), 0.0f);
  EXPECT_EQ(clicks, 1);  // the finger goes through to what lies below
}

TEST_F(RetainedWidgets, TheRebuildQueuesHoldWhatTheLastDrawingLaidOutOrDrewAnew) {
  auto& panel = add<Image>("Panel", {0, 0}, {200, 100});
  auto& label = add<Text>("Label", {0, 0}, {50, 20}, &panel.node());
  // An empty Ref is listed as "gone" instead of being followed, so it shows up as a mismatch.
  auto names = [](const std::vector<Ref<UiElement>>& queue) {
    std::vector<std::string> found;
    for (const Ref<UiElement>& e : queue) found.push_back(e ? e->node().name() : "gone");
    return found;
  };
  const UiRebuildQueues& queues = engine().gui().rebuildQueues();
  // The cases build on each other and must run in this order: the first relies on no frame having
  // been drawn yet, and the second on the first having settled everything. Moving the panel lays
  // out its label too but redraws neither, while a new text or colour redraws only the element
  // that changed.
  struct {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> layout, graphic;
  } cases[] = {
      {"new on the screen", [] {}, {"Panel", "Label"}, {"Panel", "Label"}},
      {"nothing changed", [] {}, {}, {}},
      {"a new text", [&] { label.text = "Go"; }, {}, {"Label"}},
      {"the panel moved", [&] { panel.offsetMin.x = 10; }, {"Panel", "Label"}, {}},
      {"a new colour", [&] { panel.color = Color{1, 0, 0, 1}; }, {}, {"Panel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    frame({});
    EXPECT_EQ(names(queues.layout), c.layout);
    EXPECT_EQ(names(queues.graphic), c.graphic);
  }
}

TEST_F(RetainedWidgets, ForcedRebuildPlacesAChangedLayoutAtOnce) {
  auto& panel = add<Image>("Panel", {0, 0}, {200, 100});
  auto& label = add<Text>("Label", {0, 0}, {50, 20}, &panel.node());
  frame({});
  panel.offsetMin = {100, 100};
  panel.offsetMax = {300, 200};
  EXPECT_FLOAT_EQ(label.rect().x, 0.0f);  // until the next layout
  rebuildLayout(*canvas_);
  EXPECT_FLOAT_EQ(panel.rect().x, 100.0f);
  // The label's offset is still 0, so it follows the panel's new corner at (100, 100).
  EXPECT_FLOAT_EQ(label.rect().x, 100.0f);
  EXPECT_FLOAT_EQ(label.rect().y, 100.0f);
  label.offsetMin = {10, 5};
  rebuildLayout(label.node());  // an element alone, inside its parent's rectangle
  // The parent's corner plus the new offset gives 100 + 10 and 100 + 5. The right offset is still
  // 50, so the width shrinks to 40.
  EXPECT_FLOAT_EQ(label.rect().x, 110.0f);
  EXPECT_FLOAT_EQ(label.rect().y, 105.0f);
  EXPECT_FLOAT_EQ(label.rect().width, 40.0f);
}

TEST_F(RetainedWidgets, PointerClicksAButtonOnlyWhenItLandsAndLiftsOverIt) {
  auto& button = add<Button>("Play", {100, 100}, {300, 160});
  int clicks = 0;
  button.onClick.add([&clicks] { ++clicks; });
  // The cases share one button that spans x 100 to 300 and y 100 to 160. A click needs both the
  // landing and the lift inside it, so lifting at x 400 or landing at (50, 50) gives none.
  struct {
    const char* what;
    std::vector<Touch> frames;
    bool interactable;
    int clicks;
  } cases[] = {
      {"lands and lifts on it", {finger(TouchPhase::Began, 150, 120), finger(TouchPhase::Ended, 160, 130)}, true, 1},
      {"lands and lifts in one frame's touches",
       {finger(TouchPhase::Began, 150, 120), finger(TouchPhase::Stationary, 150, 120),
        finger(TouchPhase::Ended, 150, 120)}, true, 1},
      {"lifts off it", {finger(TouchPhase::Began, 150, 120), finger(TouchPhase::Ended, 400, 130)}, true, 0},
      {"cancelled", {finger(TouchPhase::Began, 150, 120), finger(TouchPhase::Cancelled, 150, 120)}, true, 0},
      {"slides onto it", {finger(TouchPhase::Began, 50, 50), finger(TouchPhase::Ended, 150, 120)}, true, 0},
      {"not interactable", {finger(TouchPhase::Began, 150, 120), finger(TouchPhase::Ended, 150, 120)}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    button.interactable = c.interactable;
    // Each touch gets a frame of its own, in the order listed. The empty frame after them shows
    // that no press lingers and that no late click arrives.
    for (const Touch& t : c.frames) frame({t});
    frame({});
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button.pressed());
  }
}

TEST_F(RetainedWidgets, HeldButtonShowsPressedWhileTheFingerIsOverIt) {
  auto& button = add<Button>("Play", {100, 100}, {300, 160});
  frame({finger(TouchPhase::Began, 150, 120)});
  EXPECT_TRUE(button.pressed());
  // Past the right edge at 300. The press is only suspended: coming back inside shows it again
  // without a new landing.
  frame({finger(TouchPhase::Moved, 400, 120)});
  EXPECT_FALSE(button.pressed());
  frame({finger(TouchPhase::Moved, 200, 120)});
  EXPECT_TRUE(button.pressed());
  frame({});  // the finger went without ending
  EXPECT_FALSE(button.pressed());
}

TEST_F(RetainedWidgets, EventSystemSubmitsAButtonAsAClick) {
  auto& button = add<Button>("Play", {100, 100}, {300, 160});
  auto& events = world().createNode("EventSystem").addComponent<EventSystem>();
  Node& plain = canvas_->addChild("Plain");
  int clicks = 0;
  button.onClick.add([&clicks] { ++clicks; });
  EXPECT_TRUE(events.submit(button.node()));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(events.submit());  // nothing selected
  // From here on submit() without an argument has a target, so the later refusals come from the
  // button's own state and not from an empty selection.
  events.selected = &button.node();
  EXPECT_TRUE(events.submit());
  EXPECT_EQ(clicks, 2);
  // This node has no button, so there is nothing to click.
  EXPECT_FALSE(events.submit(plain));
  button.interactable = false;
  EXPECT_FALSE(events.submit());
  // Made interactable again so that the inactive node is the only reason left for the next
  // refusal.
  button.interactable = true;
  button.node().setActive(false);
  EXPECT_FALSE(events.submit());
  // The refused submits must not have run the handler either.
  EXPECT_EQ(clicks, 2);
}

TEST_F(RetainedWidgets, SliderClampsToItsRangeAndReportsEachChange) {
  auto& slider = add<Slider>("Volume", {0, 0}, {200, 20});
  std::vector<float> changes;
  slider.onValueChanged.add([&changes](float v) { changes.push_back(v); });
  // Each row ends on a value different from the row before, so each one adds exactly one change.
  // With whole numbers 4.6 rounds to 5, while 1 and 99 are clamped to the ends of 2 to 10.
  struct {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {{0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f},   {0, 1, false, -2.0f, 0.0f},
               {2, 10, true, 4.6f, 5.0f},   {2, 10, true, 1.0f, 2.0f},   {2, 10, true, 99.0f, 10.0f}};
  for (const auto& c : cases) {
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set;
  }
  // Reports carry the value after clamping and rounding, not the one asked for. Raising the
  // minimum to 2 while the value was 0 reported nothing by itself.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f, 5.0f, 2.0f, 10.0f}));
  slider.setValue(10.0f);
  slider.setValue(12.0f);  // clamps to the value it has: no change
  EXPECT_EQ(changes.size(), 6u);
}

TEST_F(RetainedWidgets, DraggingASliderSetsItsValueFromTheFinger) {
  auto& slider = add<Slider>("Volume", {100, 300}, {300, 320});
  slider.minValue = 0;
  slider.maxValue = 4;
  std::vector<float> changes;
  slider.onValueChanged.add([&changes](float v) { changes.push_back(v); });
  // The track runs from x 100 to 300, so 150 is a quarter of the way along and gives 0.25 * 4 = 1.
  // In the same way 250 gives 3, and 900 is clamped to the maximum of 4.
  frame({finger(TouchPhase::Began, 150, 310)});
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  frame({finger(TouchPhase::Moved, 250, 500)});  // off the slider's height still drags
  EXPECT_FLOAT_EQ(slider.value(), 3.0f);
  frame({finger(TouchPhase::Moved, 900, 500)});
  EXPECT_FLOAT_EQ(slider.value(), 4.0f);
  frame({finger(TouchPhase::Ended, 900, 500)});
  frame({finger(TouchPhase::Began, 50, 310)});  // lands beside it: nothing
  // Lifting the finger at the same place adds no fourth entry, because the value stays at 4.
  EXPECT_EQ(changes, (std::vector<float>{1.0f, 3.0f, 4.0f}));
}

using SceneWidgets = EngineTest;

TEST_F(SceneWidgets, LoadFromTheSceneFileAndAreDrawn) {
  std::filesystem::create_directories(assets_.path() / "textures");
  // Two pixels side by side, red and blue, so that the width of 2 checked later proves this
  // picture was loaded. writePng returns an empty text on success.
  ASSERT_EQ(writePng((assets_.path() / "textures/start.png").string(), 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}), "");
  writeAsset("build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})");
  // Volume asks for 30 with a maximum of 10, to show that clamping applies to loaded values too.
  // "selected" refers to the node's id, "start", and not to its name, "Start".
  writeAsset("menu.json", R"({"scene": "Menu", "nodes": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "开始", "offsetMin": [10, 10], "offsetMax": [210, 60]}]},
      {"id": "start", "name": "Start", "components": [
        {"type": "Image", "color": "#336699", "sprite": "@textures/start.png", "offsetMin": [10, 100], "offsetMax": [210, 160]},
        {"type": "Button"}]},
      {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 30,
                                         "offsetMin": [10, 200], "offsetMax": [210, 220]}]}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem", "selected": "start"}]}]})");
  world().scenes().load("Menu");
  runFrames(2);
  Node* start = world().findByName("Start");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->getComponent<Image>()->sprite);
  EXPECT_EQ(start->getComponent<Image>()->sprite->width(), 2);
  // The file gives the Button no offsets; its top edge of 100 comes from the Image on the same
  // node.
  EXPECT_FLOAT_EQ(start->getComponent<Button>()->rect().y, 100.0f);
  EXPECT_FLOAT_EQ(world().findByName("Volume")->getComponent<Slider>()->value(), 10.0f);
  bool titleDrawn = false, pictureDrawn = false;
  // Searches all shapes, so neither their order nor any extra ones matter. The picture is matched
  // by address, which ties the shape to the sprite this very Image holds.
  for (const GuiShape& s : engine().gui().shapes()) {
    titleDrawn |= s.kind == GuiShape::Kind::Text && s.text == "开始";
    pictureDrawn |= s.picture == start->getComponent<Image>()->sprite.get();
  }
  EXPECT_TRUE(titleDrawn);
  EXPECT_TRUE(pictureDrawn);
  int clicks = 0;
  start->getComponent<Button>()->onClick.add([&clicks] { ++clicks; });
  // Called without a node, so it can only succeed if the selection from the scene file was
  // resolved to the Start button.
  EXPECT_TRUE(world().findFirstActive<EventSystem>()->submit());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace airtime
