// Touchable 3D buttons: the touch manager casts each touch through the UI camera onto the buttons' colliders;
// a button turns the touches into down, up and click in that order, lets go without a click on the fourth frame
// a held finger is no longer over it, and asks for the NewScene ad placement once at its start.
#include <gmock/gmock.h>

#include "ads/ads_fixture.h"
#include "flow/my_touch.h"
#include "flow/my_touch_manage.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Vector2 kOnButton{640, 360};  // the screen's centre, bottom-left pixels
constexpr Vector2 kBeside{100, 100};

class TouchButtons : public AdsTest {
 protected:
  TouchButtons() {
    Node& camera = world().createNode("UI Camera");
    camera.setLayer(kUiLayer);
    camera.addComponent<Camera>();
    Node& node = world().createNode("Button");
    node.setPosition({0, 0, 10});
    node.addComponent<BoxCollider>();
    button_ = &node.addComponent<MyTouch>();
    manager_ = &world().createNode("Touches").addComponent<MyTouchManage>();
    button_->onDown.add([this] { events_.push_back("down"); });
    button_->onUp.add([this] { events_.push_back("up"); });
    button_->onClick.add([this] { events_.push_back("click"); });
    runFrames(1);
  }
  // One frame with these touches (none: no finger on the screen).
  void frame(std::vector<Touch> touches) {
    engine().input().setTouches(std::move(touches));
    runFrames(1);
  }
  static Touch finger(TouchPhase phase, Vector2 at = kOnButton) { return {1, phase, at, {}}; }

  MyTouch* button_ = nullptr;
  MyTouchManage* manager_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(TouchButtons, TouchesBecomeDownUpAndClickInOrder) {
  struct Case {
    const char* name;
    std::vector<std::vector<Touch>> frames;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"lands and lifts on it", {{finger(TouchPhase::Began)}, {finger(TouchPhase::Ended)}}, {"down", "up", "click"}},
      {"held, moved and still, then lifted",
       {{finger(TouchPhase::Began)}, {finger(TouchPhase::Moved)}, {finger(TouchPhase::Stationary)},
        {finger(TouchPhase::Ended)}},
       {"down", "up", "click"}},
      {"cancelled", {{finger(TouchPhase::Began)}, {finger(TouchPhase::Cancelled)}}, {"down", "up"}},
      {"slides onto it and lifts", {{finger(TouchPhase::Moved)}, {finger(TouchPhase::Ended)}}, {"down", "up", "click"}},
      {"lands beside it", {{finger(TouchPhase::Began, kBeside)}, {finger(TouchPhase::Ended, kBeside)}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    for (const auto& touches : c.frames) frame(touches);
    for (int i = 0; i < 5; ++i) frame({});
    EXPECT_EQ(events_, c.events);
    EXPECT_FALSE(button_->isTouch);
  }
}

TEST_F(TouchButtons, AFingerThatSlidesOffIsLetGoWithoutAClickOnTheFourthFrame) {
  frame({finger(TouchPhase::Began)});
  EXPECT_TRUE(button_->isTouch);
  frame({finger(TouchPhase::Moved)});
  for (int without = 1; without <= 3; ++without) {
    frame({finger(TouchPhase::Moved, kBeside)});  // still down, no longer over the button
    EXPECT_TRUE(button_->isTouch) << without;
  }
  frame({finger(TouchPhase::Moved, kBeside)});
  EXPECT_FALSE(button_->isTouch);
  EXPECT_THAT(events_, ElementsAre("down", "up"));
  frame({finger(TouchPhase::Ended, kBeside)});
  EXPECT_THAT(events_, ElementsAre("down", "up"));
}

TEST_F(TouchButtons, WithoutACameraOnTheUiLayerTouchesReachNoButton) {
  Node& other = world().createNode("Other");
  MyTouchManage& blind = other.addComponent<MyTouchManage>();
  world().findByName("UI Camera")->setLayer(0);
  manager_->node().setActive(false);
  LogCapture log;
  runFrames(1);
  EXPECT_EQ(blind.uiCamera.get(), nullptr);
  EXPECT_TRUE(logged(log, "no camera on the UI layer"));
  frame({finger(TouchPhase::Began)});
  frame({finger(TouchPhase::Ended)});
  EXPECT_THAT(events_, IsEmpty());
}

TEST_F(TouchButtons, EachButtonAsksForTheNewScenePlacementOnceAtItsStart) {
  restart();
  bridgeWithShield(false);
  Node& node = world().createNode("Button");
  node.addComponent<BoxCollider>();
  node.addComponent<MyTouch>();
  runFrames(61);  // the interstitial a second after the button's start
  node.setActive(false);
  node.setActive(true);
  runFrames(120);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing", "ShowBanner"));
}

}  // namespace
}  // namespace airtime
