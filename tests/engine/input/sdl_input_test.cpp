// The window's input source: SDL events through the input map into the engine's InputState, and touches.
#include <gtest/gtest.h>

#include "engine/input/sdl_input.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Puts made-up SDL events into SDL's own queue and checks what SdlInput makes of them: axes,
// buttons, touches, and the full-screen and quit requests. Each test pushes events, runs a frame
// so that the source reads the queue, then looks at the game's Input or at the SdlInput itself.
// The fixture attaches the source to the engine's input before a test and detaches it afterwards.
class SdlInputs : public EngineTest {
 protected:
  void SetUp() override {
    sdl_ = std::make_unique<SdlInput>(engine().input(), engine().time(),
                                      readInputMap(std::string(AIRTIME_ASSET_DIR) + "/input_map.json"));
    // SDL's event queue is shared by the whole process, so events left from an earlier test are
    // thrown away before the source can read them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine().input().setSource(sdl_.get());
  }
  void TearDown() override {
    // Detached before sdl_ is reset, because the engine was given a raw pointer and would
    // otherwise be left with one to a destroyed source.
    engine().input().setSource(nullptr);
    sdl_.reset();
  }

  // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped it
  // and a negative number on error. The ASSERT leaves only this helper, so the calling test goes
  // on after a failure.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    push(e);
  }
  static void mouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }

  const Input& in() { return world().input(); }
  std::unique_ptr<SdlInput> sdl_;
};

TEST_F(SdlInputs, HeldKeyRampsTheAxisToOneAtItsRateAndBack) {
  // The file's "Accel" moves 3 units per second both ways; frames of 0.1 s.
  key(SDLK_w, true);
  // Each frame adds 3 * 0.1 = 0.3; the fourth would reach 1.2 and stops at 1.0.
  const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
  for (float expected : rising) {
    runFrames(1, 10.0);
    EXPECT_NEAR(in().axis("Accel"), expected, 1e-4f);
  }
  key(SDLK_w, false);
  // Each frame takes off 0.3, and the last one stops at 0 instead of going on to -0.2.
  const float falling[] = {0.7f, 0.4f, 0.1f, 0.0f};
  for (float expected : falling) {
    runFrames(1, 10.0);
    EXPECT_NEAR(in().axis("Accel"), expected, 1e-4f);
  }
}

TEST_F(SdlInputs, PressedAndReleasedEachHoldForExactlyOneFrame) {
  key(SDLK_SPACE, true);
  runFrames(1);
  EXPECT_TRUE(in().pressed("EBrake"));
  EXPECT_TRUE(in().held("EBrake"));
  // No new event is pushed, so the key still counts as down: held stays while pressed goes.
  runFrames(1);
  EXPECT_FALSE(in().pressed("EBrake"));
  EXPECT_TRUE(in().held("EBrake"));
  key(SDLK_SPACE, false);
  runFrames(1);
  EXPECT_TRUE(in().released("EBrake"));
  EXPECT_FALSE(in().held("EBrake"));
  runFrames(1);
  EXPECT_FALSE(in().released("EBrake"));
  EXPECT_FALSE(in().pressed("EBrake"));
}

TEST_F(SdlInputs, OppositeKeysCancel) {
  key(SDLK_LEFT, true);
  key(SDLK_d, true);
  // Thirty frames give the axis time to finish its ramp, so the exact values here and below don't
  // depend on its rate.
  runFrames(30);
  EXPECT_EQ(in().axis("Horizontal"), 0.0f);
  key(SDLK_LEFT, false);
  runFrames(30);
  EXPECT_FLOAT_EQ(in().axis("Horizontal"), 1.0f);
}

TEST_F(SdlInputs, PadAxisInsideTheDeadZoneReadsZero) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = 6000;  // 0.18 of full travel; the dead zone is 0.2
  push(e);
  runFrames(1);
  EXPECT_EQ(in().axis("Horizontal"), 0.0f);
  // The 16-bit range is lopsided, so full travel this way has to come out as -1 and not as -32768
  // / 32767 = -1.00003, which the comparison would reject.
  e.caxis.value = -32768;
  push(e);
  runFrames(1);
  EXPECT_FLOAT_EQ(in().axis("Horizontal"), -1.0f);
}

TEST_F(SdlInputs, MousePressThatLandsAndLiftsInOneFrameBeginsThenEnds) {
  mouse(true, 40, 60);
  // Both events are read in the same frame. The touch shows Began at the latest position, x 42,
  // and its Ended is put off to the next frame, so a quick click passes through both phases.
  mouse(false, 42, 61);
  runFrames(1);
  ASSERT_EQ(sdl_->touches().size(), 1u);
  EXPECT_EQ(sdl_->touches()[0].id, RawTouch::kMouseTouchId);
  EXPECT_EQ(sdl_->touches()[0].phase, RawTouch::Phase::Began);
  EXPECT_EQ(sdl_->touches()[0].x, 42.0f);
  runFrames(1);
  ASSERT_EQ(sdl_->touches().size(), 1u);
  EXPECT_EQ(sdl_->touches()[0].phase, RawTouch::Phase::Ended);
  runFrames(1);
  EXPECT_TRUE(sdl_->touches().empty());
}

TEST_F(SdlInputs, HeldTouchIsStationaryMovesAndIsCancelledWhenFocusGoes) {
  mouse(true, 10, 10);
  runFrames(1);
  ASSERT_EQ(sdl_->touches().size(), 1u);
  EXPECT_EQ(sdl_->touches()[0].phase, RawTouch::Phase::Began);
  // No event arrives, yet the touch stays listed for as long as the button is down.
  runFrames(1);
  EXPECT_EQ(sdl_->touches()[0].phase, RawTouch::Phase::Stationary);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 15;
  move.motion.y = 12;
  move.motion.xrel = 5;
  move.motion.yrel = 2;
  push(move);
  runFrames(1);
  EXPECT_EQ(sdl_->touches()[0].phase, RawTouch::Phase::Moved);
  EXPECT_EQ(sdl_->touches()[0].dx, 5.0f);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No button-up event ever comes here: losing focus alone ends the touch, which is listed as
  // Cancelled for one frame and then dropped.
  push(focus);
  runFrames(1);
  ASSERT_EQ(sdl_->touches().size(), 1u);
  EXPECT_EQ(sdl_->touches()[0].phase, RawTouch::Phase::Cancelled);
  runFrames(1);
  EXPECT_TRUE(sdl_->touches().empty());
}

TEST_F(SdlInputs, GameSeesTouchesAndTheMouseInPixelsFromTheBottomLeft) {
  // SDL gives fingers as fractions of the window, so their pixels depend on this size: 0.25 * 800
  // = 200 and (1 - 0.75) * 600 = 150. The mouse is already in pixels and only has its y flipped:
  // 600 - 100 = 500.
  sdl_->setScreenSize(800, 600);
  mouse(true, 40, 100);
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.25f;
  down.tfinger.y = 0.75f;
  push(down);
  runFrames(1);
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().touch(0).fingerId, RawTouch::kMouseTouchId);
  EXPECT_EQ(in().touch(0).position.x, 40.0f);
  EXPECT_EQ(in().touch(0).position.y, 500.0f);
  EXPECT_EQ(in().touch(1).fingerId, 7);
  EXPECT_EQ(in().touch(1).phase, TouchPhase::Began);
  EXPECT_EQ(in().touch(1).position.x, 200.0f);
  EXPECT_EQ(in().touch(1).position.y, 150.0f);
  EXPECT_TRUE(sdl_->touchScreenSeen());
  EXPECT_TRUE(in().mouseButtonDown(0));
  EXPECT_TRUE(in().mouseButton(0));
  EXPECT_EQ(in().mousePosition().y, 500.0f);
  runFrames(1);
  EXPECT_FALSE(in().mouseButtonDown(0));
  EXPECT_TRUE(in().mouseButton(0));
  EXPECT_EQ(in().touch(1).phase, TouchPhase::Stationary);
  mouse(false, 40, 100);
  runFrames(1);
  EXPECT_TRUE(in().mouseButtonUp(0));
  EXPECT_FALSE(in().mouseButton(0));
  runFrames(1);
  EXPECT_FALSE(in().mouseButtonUp(0));
  EXPECT_FALSE(in().mouseButton(1));
}

TEST_F(SdlInputs, FullScreenKeysAskForOneToggle) {
  struct {
    SDL_Keycode key;
    Uint16 mod;
    // Left Alt with Return and right Alt with keypad Enter toggle, Return alone does not, and F11
    // needs no modifier.
    bool toggles;
  } cases[] = {{SDLK_F11, KMOD_NONE, true}, {SDLK_RETURN, KMOD_LALT, true}, {SDLK_KP_ENTER, KMOD_RALT, true},
               {SDLK_RETURN, KMOD_NONE, false}, {SDLK_F10, KMOD_NONE, false}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.key;
    e.key.keysym.mod = c.mod;
    push(e);
    runFrames(1);
    EXPECT_EQ(sdl_->fullscreenToggleRequested(), c.toggles) << SDL_GetKeyName(c.key);
    // The same event is sent again as a key-up, and the request must be gone in that frame, so
    // that one key press toggles once.
    e.type = SDL_KEYUP;
    push(e);
    runFrames(1);
    EXPECT_FALSE(sdl_->fullscreenToggleRequested());
  }
}

TEST_F(SdlInputs, TiltKeysDriveTheTiltTouchAxis) {
  key(SDLK_q, true);
  // One frame of 0.1 s moves the axis by -0.2, which is 2 units per second towards its negative
  // end.
  runFrames(1, 10.0);
  EXPECT_NEAR(in().touchAxis("Tilt"), -0.2f, 1e-4f);
}

TEST_F(SdlInputs, WindowCloseSetsTheQuitFlag) {
  runFrames(1);
  EXPECT_FALSE(sdl_->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  runFrames(1);
  EXPECT_TRUE(sdl_->quitRequested());
}

}  // namespace
}  // namespace airtime
