// The on-screen touch controls: fingers landing on pedals, the steering bar, the stick and buttons, and what
// the game reads back as touch axes and button release events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/touch_controls.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Drives the on-screen controls with made-up fingers and checks the touch axes, button events and
// shapes that come out. The fixture lays out four controls whose areas are fractions of the
// screen, counted from the top-left. frame() hands the engine's InputState a complete list of
// touches and runs one frame, and the tests then read the result from the game's Input. A control
// follows the finger that landed on it, so the frames within a test build on each other.
constexpr float kScreenHeight = 720.0f;  // the GUI's screen headless: 1280 x 720

// A touch at (x, y) pixels from the top-left, as the controls' areas are given.
Touch finger(long long id, TouchPhase phase, float x, float y) {
  // Touch counts y from the bottom, so a y of 100 from the top is stored as 620. The last member
  // keeps its default.
  return {id, phase, {x, kScreenHeight - y}, {}};
}
constexpr TouchPhase kBegan = TouchPhase::Began, kMoved = TouchPhase::Moved, kHeld = TouchPhase::Stationary,
                     kEnded = TouchPhase::Ended, kCancelled = TouchPhase::Cancelled;

class TouchControls : public EngineTest {
 protected:
  void SetUp() override {
    // Accel pedal: x 1024..1152, y 360..648. Steering bar: x 128..512 (centre 320), y 576..648.
    // Stick: x 128..384, y 144..432, centre (256, 288), radius 128. Button: x 640..768, y 72..144.
    place<TouchPedal>("Accel Pedal", {0.8f, 0.5f}, {0.9f, 0.9f});
    place<TouchSteer>("Steering", {0.1f, 0.8f}, {0.4f, 0.9f});
    place<TouchStick>("Lean Stick", {0.1f, 0.2f}, {0.3f, 0.6f});
    button_ = &place<TouchButton>("PumpButton", {0.5f, 0.1f}, {0.6f, 0.2f});
    // Both handlers write to one list, so the tests can check the order of the events as well as
    // their number.
    button_->onPressed.add([this] { events_.push_back("pressed"); });
    button_->onReleased.add([this] { events_.push_back("released"); });
    // The controls drive their axes only while the overlay is on.
    engine().touchOverlay().setEnabled(true);
  }

  template <class T>
  T& place(const char* name, Vector2 min, Vector2 max) {
    T& control = world().createNode(name).addComponent<T>();
    // Fractions become pixels on the 1280 x 720 screen: the pedal's 0.8 and 0.9 are x 1024 and x
    // 1152.
    control.areaMin = min;
    control.areaMax = max;
    return control;
  }

  void frame(std::vector<Touch> touches) {
    // The list replaces the one of the previous frame, so a finger that is left out is gone, and
    // frame({}) clears the screen.
    engine().input().setTouches(std::move(touches));
    runFrames(1);
  }
  const Input& in() { return world().input(); }

  TouchButton* button_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(TouchControls, FingerLandingAndLiftingOnAButtonBeginsEndsAndReleasesForOneFrame) {
  frame({finger(1, kBegan, 700, 100)});
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().touch(0).phase, kBegan);
  EXPECT_TRUE(button_->held());
  EXPECT_EQ(events_, std::vector<std::string>{"pressed"});
  EXPECT_FALSE(in().touchButtonReleased("PumpButton"));

  // A slightly different spot, still inside the button's area, so lifting here counts as a
  // release.
  frame({finger(1, kEnded, 702, 101)});
  EXPECT_EQ(in().touch(0).phase, kEnded);
  EXPECT_FALSE(button_->held());
  EXPECT_EQ(events_, (std::vector<std::string>{"pressed", "released"}));
  EXPECT_TRUE(in().touchButtonReleased("PumpButton"));
  EXPECT_FALSE(in().touchButtonReleased("Accel Pedal"));

  frame({});
  EXPECT_EQ(in().touchCount(), 0);
  EXPECT_FALSE(in().touchButtonReleased("PumpButton"));
  EXPECT_EQ(events_.size(), 2u);
}

TEST_F(TouchControls, ButtonReleasesOnlyForTheFingerThatLandedOnItAndLiftsOverIt) {
  // The button belongs to the finger that landed on it. That finger may slide off and come back,
  // but only its own Ended inside the area gives a release. A cancelled or vanished finger lets go
  // without an event, and a second finger landing or lifting on the held button changes nothing.
  struct Case {
    const char* what;
    // One inner list per frame, holding the fingers on the screen in that frame.
    std::vector<std::vector<Touch>> frames;
    std::vector<std::string> events;
    bool releasedInLastFrame;
  } cases[] = {
      {"slid off, lifted outside", {{finger(1, kBegan, 700, 100)}, {finger(1, kMoved, 900, 100)},
                                    {finger(1, kEnded, 900, 100)}}, {"pressed"}, false},
      {"slid off and back, lifted over it", {{finger(1, kBegan, 700, 100)}, {finger(1, kMoved, 900, 100)},
                                             {finger(1, kMoved, 650, 80)}, {finger(1, kEnded, 650, 80)}},
       {"pressed", "released"}, true},
      {"cancelled over it", {{finger(1, kBegan, 700, 100)}, {finger(1, kCancelled, 700, 100)}}, {"pressed"}, false},
      {"finger gone without ending", {{finger(1, kBegan, 700, 100)}, {}}, {"pressed"}, false},
      {"landed elsewhere, slid onto it", {{finger(1, kBegan, 900, 100)}, {finger(1, kMoved, 700, 100)},
                                          {finger(1, kEnded, 700, 100)}}, {}, false},
      {"second finger on the held button", {{finger(1, kBegan, 700, 100)},
                                            {finger(1, kHeld, 700, 100), finger(2, kBegan, 710, 110)},
                                            {finger(1, kHeld, 700, 100), finger(2, kEnded, 710, 110)}},
       {"pressed"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    for (const auto& touches : c.frames) frame(touches);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(in().touchButtonReleased("PumpButton"), c.releasedInLastFrame);
    // Some cases end with a finger still down, such as finger 1 in the last one. The empty frame
    // makes the button let go, so the next case starts fresh.
    frame({});
    EXPECT_FALSE(button_->held());
  }
}

TEST_F(TouchControls, PedalSteeringAndStickAxesFollowTheirFingers) {
  // One frame's fingers and the axes expected right after it. Steer is the distance from the bar's
  // centre, x 320, over half its width, 192: x 416 gives 96 / 192 = 0.5, x 500 gives 180 / 192 =
  // 0.9375, and x 700 is clamped to 1.
  struct Step {
    std::vector<Touch> touches;
    // The stick divides the finger's offset from its centre by the radius, 128, with up as
    // positive: y 224 is 64 above the centre, so vertical is 0.5. At (556, -12) the offset is 300
    // both right and up; it is shortened to length 1 and keeps its direction, which gives 0.707107
    // on both axes.
    float accel, steer, lean, vertical;
  };
  // The pedal reads 0 while its finger is outside and 1 again when it returns, whereas the
  // steering bar and the stick go on following theirs beyond their areas. A finger that landed on
  // no control doesn't take one over by sliding onto it.
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"pedal held, then lifted", {{{finger(1, kBegan, 1100, 500)}, 1, 0, 0, 0},
                                   {{finger(1, kHeld, 1100, 500)}, 1, 0, 0, 0},
                                   {{finger(1, kEnded, 1100, 500)}, 0, 0, 0, 0}}},
      {"finger slides off the pedal and back", {{{finger(1, kBegan, 1100, 500)}, 1, 0, 0, 0},
                                                {{finger(1, kMoved, 900, 500)}, 0, 0, 0, 0},
                                                {{finger(1, kMoved, 1030, 640)}, 1, 0, 0, 0}}},
      {"steering across its bar and past its edges", {{{finger(1, kBegan, 320, 600)}, 0, 0, 0, 0},
                                                      {{finger(1, kMoved, 416, 600)}, 0, 0.5f, 0, 0},
                                                      {{finger(1, kMoved, 128, 600)}, 0, -1, 0, 0},
                                                      {{finger(1, kMoved, 700, 300)}, 0, 1, 0, 0},
                                                      {{finger(1, kEnded, 700, 300)}, 0, 0, 0, 0}}},
      {"stick right, up, then clamped outside", {{{finger(1, kBegan, 384, 288)}, 0, 0, 1, 0},
                                                 {{finger(1, kMoved, 256, 224)}, 0, 0, 0, 0.5f},
                                                 {{finger(1, kMoved, 556, -12)}, 0, 0, 0.707107f, 0.707107f},
                                                 {{finger(1, kEnded, 556, -12)}, 0, 0, 0, 0}}},
      {"two fingers on two controls", {{{finger(1, kBegan, 1100, 500), finger(2, kBegan, 224, 600)}, 1, -0.5f, 0, 0},
                                       {{finger(1, kHeld, 1100, 500), finger(2, kEnded, 224, 600)}, 1, 0, 0, 0},
                                       {{finger(1, kEnded, 1100, 500)}, 0, 0, 0, 0}}},
      {"second finger on a held pedal changes nothing",
       {{{finger(1, kBegan, 1100, 500)}, 1, 0, 0, 0},
        {{finger(1, kHeld, 1100, 500), finger(2, kBegan, 1050, 400)}, 1, 0, 0, 0},
        {{finger(1, kHeld, 1100, 500), finger(2, kEnded, 1050, 400)}, 1, 0, 0, 0},
        {{finger(1, kEnded, 1100, 500)}, 0, 0, 0, 0}}},
      {"cancelled touch lets the steering go", {{{finger(1, kBegan, 500, 600)}, 0, 0.9375f, 0, 0},
                                                {{finger(1, kCancelled, 500, 600)}, 0, 0, 0, 0}}},
      {"finger landing outside every control", {{{finger(1, kBegan, 700, 500)}, 0, 0, 0, 0},
                                                {{finger(1, kMoved, 1100, 500)}, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(n++));
      frame(s.touches);
      EXPECT_FLOAT_EQ(in().touchAxis("Accel"), s.accel);
      EXPECT_NEAR(in().touchAxis("Steer"), s.steer, 1e-5f);
      // The tolerance leaves room for 0.707107 being a rounded value.
      EXPECT_NEAR(in().touchAxis("Lean"), s.lean, 1e-5f);
      EXPECT_NEAR(in().touchAxis("Vertical"), s.vertical, 1e-5f);
    }
    // Lifts fingers that a case leaves down, as the pedal slide does, so they don't carry over
    // into the next case.
    frame({});
  }
}

TEST_F(TouchControls, TurnedOffTheControlsLetGoAndLeaveTheAxesToOtherSources) {
  frame({finger(1, kBegan, 1100, 500)});
  EXPECT_FLOAT_EQ(in().touchAxis("Accel"), 1.0f);
  engine().touchOverlay().setEnabled(false);
  // No frame has run since the overlay was turned off, so setEnabled itself puts the axis back to
  // 0.
  EXPECT_FLOAT_EQ(in().touchAxis("Accel"), 0.0f);
  engine().input().setTouchAxis("Accel", 0.4f);  // as a headless input file does
  // The finger still rests on the pedal, which would make Accel 1 if the controls were on. That
  // 0.4 survives the frame shows they no longer write the axis.
  frame({finger(1, kHeld, 1100, 500)});
  EXPECT_FLOAT_EQ(in().touchAxis("Accel"), 0.4f);
  EXPECT_TRUE(engine().gui().shapes().empty());
}

TEST_F(TouchControls, ControlsAreDrawnWithTheirLabels) {
  // Only the button gets a label, and the count below expects a single text, so the controls
  // without one add none.
  world().findByName("PumpButton")->getComponent<TouchButton>()->label = "Pump";
  frame({});
  int texts = 0;
  for (const GuiShape& s : engine().gui().shapes())
    if (s.kind == GuiShape::Kind::Text) {
      EXPECT_EQ(s.text, "Pump");
      // The left edge of the button's area: 0.5 * 1280.
      EXPECT_FLOAT_EQ(s.rect.x, 640.0f);
      ++texts;
    }
  EXPECT_EQ(texts, 1);
  // A lower bound only: the text and one shape for each of the four controls already make five.
  EXPECT_GE(engine().gui().shapes().size(), 5u);
}

}  // namespace
}  // namespace airtime
