// Buttons are pressed and released by comparing one frame with the one before.
#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace airtime {
namespace {

// Checks what the game reads through world().input() after a test has set values on the engine's
// InputState. Button changes become pressed, held or released once runFrames has advanced a frame,
// whereas the axes can be read back at once.
class InputStates : public EngineTest {};

TEST_F(InputStates, PressedAndReleasedLastOneFrameHeldLastsWhileDown) {
  InputState& input = engine().input();
  struct {
    bool downBefore;  // what the source says before the frame
    bool held, pressed, released;
  } frames[] = {
      {false, false, false, false},
      {true, true, true, false},
      {true, true, false, false},
      {false, false, false, true},
      {false, false, false, false},
  };
  int frame = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(frame++);
    // The state set here is compared with the previous row's, so the rows have to run in order:
    // false to true gives pressed in the second row, true to false gives released in the fourth.
    input.setButton("Boost", f.downBefore);
    runFrames(1);
    EXPECT_EQ(world().input().held("Boost"), f.held);
    EXPECT_EQ(world().input().pressed("Boost"), f.pressed);
    EXPECT_EQ(world().input().released("Boost"), f.released);
  }
}

TEST_F(InputStates, AQueuedTouchButtonReleaseHoldsForExactlyTheNextFrame) {
  InputState& input = engine().input();
  input.queueTouchButtonRelease("PumpButton");
  EXPECT_FALSE(world().input().touchButtonReleased("PumpButton")) << "not before the frame begins";
  runFrames(1);
  EXPECT_TRUE(world().input().touchButtonReleased("PumpButton"));
  EXPECT_FALSE(world().input().touchButtonReleased("Other"));
  runFrames(1);
  EXPECT_FALSE(world().input().touchButtonReleased("PumpButton"));
}

TEST_F(InputStates, AxesAreClampedAndUnknownNamesReadZero) {
  InputState& input = engine().input();
  input.setAxis("Roll", 3.0f);
  input.setTouchAxis("Lean", -0.25f);
  // 3.0 is cut to 1.0, while -0.25 already lies in range and comes back unchanged.
  EXPECT_EQ(world().input().axis("Roll"), 1.0f);
  EXPECT_EQ(world().input().touchAxis("Lean"), -0.25f);
  EXPECT_EQ(world().input().axis("Nothing"), 0.0f);
  EXPECT_FALSE(world().input().held("Nothing"));
}

}  // namespace
}  // namespace airtime
