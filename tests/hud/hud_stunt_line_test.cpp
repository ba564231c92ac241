// The stunt line on the game's HUD template: when a drift or a jump counts as a stunt, its label and length,
// "Crashed", the slide away after the stunt and the small line with the previous stunt.
#include <functional>

#include "hud/hud_fixture.h"
#include "hud/readout_format.h"

namespace airtime {
namespace {

class HudStuntLine : public HudTest {
 protected:
  void jump(float distance, int frames) {
    vehicle().oneGrounded = false;
    vehicle().airTimer = 0.5f;
    vehicle().airDistance = distance;
    runFrames(frames);
  }
  void land(int frames) {
    vehicle().oneGrounded = true;
    runFrames(frames);
  }
};

TEST_F(HudStuntLine, ADriftCountsOnceItsLengthRoundsAboveZeroAndShowsItRoundedToEven) {
  struct {
    float driftDist;
    bool stunt;
    const char* shown;
  } cases[] = {{0.4f, false, ""}, {0.6f, true, "漂移： 1 m"}, {12.5f, true, "漂移： 12 m"}, {13.5f, true, "漂移： 14 m"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driftDist);
    vehicle().drifting = true;
    vehicle().driftDist = c.driftDist;
    HUDScript& hud = showVehicle();
    runFrames(2);
    EXPECT_EQ(hud.stunting, c.stunt);
    EXPECT_EQ(hud.stuntIndicate, c.stunt ? std::string(kDriftLabel) : "");
    EXPECT_EQ(textOf(hud, HudText::StuntScore), c.shown);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(hud, hudShadow(HudText::StuntScore, i)), c.shown);
    world().destroy(hud.node());
  }
}

TEST_F(HudStuntLine, AJumpShowsTheLongerOfItsDistanceAndHeightInTheSceneUnits) {
  struct {
    bool metric;
    float distance, height;
    const char* shown;
  } cases[] = {{false, 100.0f, 5.0f, "跳跃： 109 yds"}, {true, 12.0f, 3.0f, "跳跃： 12 m"}, {true, 2.0f, 7.6f, "跳跃： 8 m"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    setMetric(c.metric);
    vehicle().airHeight = c.height;
    HUDScript& hud = showVehicle();
    jump(c.distance, 2);
    EXPECT_EQ(hud.stuntIndicate, kJumpLabel);
    EXPECT_EQ(textOf(hud, HudText::StuntScore), c.shown);
    world().destroy(hud.node());
  }
}

TEST_F(HudStuntLine, AJumpEndingInACrashReadsCrashed) {
  HUDScript& hud = showVehicle();
  jump(30.0f, 10);
  EXPECT_EQ(textOf(hud, HudText::StuntScore), "跳跃： 30 m");
  vehicle().crashing = true;
  runFrames(1);
  EXPECT_FALSE(hud.stunting);
  EXPECT_EQ(textOf(hud, HudText::StuntScore), kCrashedText);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(hud, hudShadow(HudText::StuntScore, i)), kCrashedText);
}

// A crash stops the engine and takes the controls, so the display says so whatever came before it, and keeps
// saying so until the vehicle is put back; then the line slides away as after a stunt.
TEST_F(HudStuntLine, EveryCrashReadsCrashedUntilTheVehicleIsRecovered) {
  struct {
    const char* what;
    std::function<void()> before;
    const char* smallLine;  // the previous stunt's line while crashed
  } cases[] = {
      {"driving on the ground", [] {}, ""},
      {"right after a drift",
       [this] {
         vehicle().drifting = true;
         vehicle().driftDist = 4.0f;
         runFrames(10);
         vehicle().drifting = false;
       },
       "漂移： 4 m"},
      {"long after a jump, its line gone",
       [this] {
         jump(20.0f, 30);
         land(6 * 60);
       },
       ""},
      {"ending a jump in the air", [this] { jump(30.0f, 10); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vehicle().oneGrounded = true;
    vehicle().airDistance = 0.0f;
    HUDScript& hud = showVehicle();
    c.before();
    vehicle().crashing = true;
    runFrames(1);
    EXPECT_EQ(textOf(hud, HudText::StuntScore), kCrashedText);
    runFrames(8 * 60);
    EXPECT_EQ(textOf(hud, HudText::StuntScore), kCrashedText) << "still crashed 8 s on";
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(hud, hudShadow(HudText::StuntScore, i)), kCrashedText);
    EXPECT_LT(hud.stuntPos, 0.01f) << "in place";
    EXPECT_EQ(textOf(hud, HudText::StuntScoreSmall), c.smallLine);
    vehicle().crashing = false;
    land(5 * 60 + 30);
    EXPECT_EQ(textOf(hud, HudText::StuntScore), "") << "slid away 5.5 s after the recovery";
    world().destroy(hud.node());
  }
}

TEST_F(HudStuntLine, SlidesAwayAndClearsAboutFiveSecondsAfterTheLanding) {
  HUDScript& hud = showVehicle();
  jump(25.0f, 30);
  land(1);
  EXPECT_FLOAT_EQ(hud.stuntTimer, 100.0f - 1000.0f / 60.0f * 0.02f);
  // 100 runs down by delta × 0.02 a frame: 5000 ms of frames.
  land(4 * 60 + 50);
  EXPECT_EQ(textOf(hud, HudText::StuntScore), "跳跃： 25 m");
  EXPECT_GT(hud.stuntTimer, 0.0f);
  EXPECT_LT(hud.stuntPos, 0.01f);
  land(10);  // 5.0 s
  EXPECT_EQ(hud.stuntTimer, 0.0f);
  EXPECT_EQ(textOf(hud, HudText::StuntScore), "跳跃： 25 m");  // sliding out
  land(30);  // 5.5 s
  EXPECT_GT(hud.stuntPos, 0.25f);
  EXPECT_EQ(textOf(hud, HudText::StuntScore), "");
  EXPECT_EQ(hud.stuntTextPrev, "");
  land(300);
  EXPECT_NEAR(hud.stuntPos, 0.5f, 1e-3f);
}

TEST_F(HudStuntLine, ANewStuntWhileTheOldLineShowsMovesTheOldLineToTheSmallLine) {
  HUDScript& hud = showVehicle();
  jump(20.0f, 30);
  land(60);
  jump(7.0f, 10);
  EXPECT_EQ(textOf(hud, HudText::StuntScore), "跳跃： 7 m");
  EXPECT_EQ(textOf(hud, HudText::StuntScoreSmall), "跳跃： 20 m");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(hud, hudShadow(HudText::StuntScoreSmall, i)), "跳跃： 20 m");
}

TEST_F(HudStuntLine, SwitchingBetweenADriftAndAJumpPassesThroughAnEmptyLabel) {
  HUDScript& hud = showVehicle();
  vehicle().drifting = true;
  vehicle().driftDist = 4.0f;
  runFrames(3);
  EXPECT_EQ(hud.stuntIndicate, kDriftLabel);
  // Off the ground: the drift ends as a stunt for one frame, then the jump starts as a new one.
  vehicle().drifting = false;
  vehicle().oneGrounded = false;
  vehicle().airTimer = 0.02f;
  runFrames(1);
  EXPECT_EQ(hud.stuntIndicate, "");
  EXPECT_FALSE(hud.stunting);
  runFrames(1);
  EXPECT_EQ(hud.stuntIndicate, kJumpLabel);
  EXPECT_TRUE(hud.stunting);
  EXPECT_EQ(hud.stuntTextPrev, "漂移： 4 m");
  // Drifting again from a jump: one empty frame that still counts as the stunt.
  vehicle().drifting = true;
  runFrames(1);
  EXPECT_EQ(hud.stuntIndicate, "");
  EXPECT_TRUE(hud.stunting);
  runFrames(1);
  EXPECT_EQ(hud.stuntIndicate, kDriftLabel);
}

}  // namespace
}  // namespace airtime
