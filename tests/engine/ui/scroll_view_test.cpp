// Scroll views and scaled widgets: a finger drags a view's content sideways within its bounds, also when it
// lands on a button there and then moves away (that button is not clicked); a node's scale scales its widget's
// rectangle about its centre and its texts.
#include <gtest/gtest.h>

#include "engine/ui/finger_touch.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using test::finger;

// Plays finger touches into a running engine frame by frame and reads back the rectangles its
// layout gives. The fixture hangs a button on a content 1600 px wide inside a view 1000 px wide
// and counts the button's clicks. The drag test replays touch sequences on that tree; the scale
// test uses no finger and rebuilds the layout itself after scaling the button's node.
class ScrollView : public EngineTest {
 protected:
  void SetUp() override {
    Node& canvas = world().createNode("Canvas");
    canvas.addComponent<Canvas>();
    Node& view = canvas.addChild("View");
    view_ = &view.addComponent<ScrollRect>();
    view_->offsetMin = {0, 100};
    view_->offsetMax = {1000, 400};
    Node& content = view.addChild("Content");
    content_ = &content.addComponent<Image>();
    content_->offsetMin = {0, 0};
    content_->offsetMax = {1600, 300};  // 600 px wider than the view
    view_->content = content_;
    Node& picture = content.addChild("Picture");
    button_ = &picture.addComponent<Button>();
    button_->offsetMin = {100, 50};
    button_->offsetMax = {400, 250};
    button_->onClick.add([this] { ++clicks_; });
  }
  // Gives the input one frame's touches and runs that frame, so a gesture is a series of calls; an
  // empty list means no finger is down.
  void frame(std::vector<Touch> touches) {
    engine().input().setTouches(std::move(touches));
    runFrames(1);
  }

  ScrollRect* view_ = nullptr;
  Image* content_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ScrollView, AFingerDragsTheContentWithinTheViewAndATapStillClicks) {
  struct {
    const char* what;
    std::vector<Touch> frames;
    // The view begins at x = 0, so this is also the distance dragged, the release included: 700 to
    // 450 gives -250. From 900 to 0 would give -900 but stops at 1000 - 1600 = -600.
    float contentX;
    int clicks;
  } cases[] = {
      {"a tap on the picture", {finger(TouchPhase::Began, 200, 200), finger(TouchPhase::Ended, 205, 200)}, 0, 1},
      {"a drag that starts on the picture",
       {finger(TouchPhase::Began, 200, 200), finger(TouchPhase::Moved, 150, 200), finger(TouchPhase::Ended, 100, 200)}, -100, 0},
      {"a drag on the empty content", {finger(TouchPhase::Began, 700, 200), finger(TouchPhase::Moved, 500, 200),
                                       finger(TouchPhase::Ended, 450, 200)}, -250, 0},
      {"no further than the content's right edge",
       {finger(TouchPhase::Began, 900, 200), finger(TouchPhase::Moved, 100, 200), finger(TouchPhase::Ended, 0, 200)}, -600, 0},
      {"no further than its left edge", {finger(TouchPhase::Began, 500, 200), finger(TouchPhase::Ended, 900, 200)}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one view, so the last drag is undone first; both edges are reset to keep the
    // width at 1600.
    content_->offsetMin.x = 0;
    content_->offsetMax.x = 1600;
    clicks_ = 0;
    for (const Touch& t : c.frames) frame({t});
    frame({});
    EXPECT_FLOAT_EQ(content_->rect().x, c.contentX);
    EXPECT_FLOAT_EQ(button_->rect().x, c.contentX + 100);
    EXPECT_EQ(clicks_, c.clicks);
    EXPECT_FALSE(button_->pressed());
  }
}

TEST_F(ScrollView, ANodesScaleScalesItsWidgetAboutTheCentreAndItsTexts) {
  Node& picture = button_->node();
  Text& caption = picture.addChild("Caption").addComponent<Text>();
  caption.anchorMax = {1, 1};
  caption.offsetMax = {0, 0};
  caption.fontSize = 20;
  runFrames(1);
  // The button grows from 300 by 200 to 450 by 400. Its centre lies at x = 100 + 150 and, with the
  // view's own 100, at y = 100 + 50 + 100.
  picture.setLocalScale({1.5f, 2.0f, 1.0f});
  rebuildLayout(picture);
  Rect r = button_->rect();
  EXPECT_FLOAT_EQ(r.width, 450);
  EXPECT_FLOAT_EQ(r.height, 400);
  EXPECT_FLOAT_EQ(r.x + r.width / 2, 250);  // the centre stays
  EXPECT_FLOAT_EQ(r.y + r.height / 2, 250);
  EXPECT_FLOAT_EQ(caption.rect().width, 450);
  // Of the factors 1.5 and 2 the text takes 2, though its rectangle widens by 1.5; the parent
  // content keeps 1.
  EXPECT_FLOAT_EQ(caption.layoutScale(), 2.0f);
  EXPECT_FLOAT_EQ(content_->layoutScale(), 1.0f);
}

}  // namespace
}  // namespace airtime
