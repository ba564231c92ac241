// The standard forms' engine model: where the pitch heads and how fast, gear by gear and wheel by wheel, and
// how loud the four loops play.
#include <gtest/gtest.h>

#include <functional>

#include "platform/math_expect.h"
#include "vehicle/engine_sound_rules.h"

namespace airtime {
namespace {

using test::isNear;

// Each row changes a default EngineInputs, so the expected numbers also rest on the defaults of
// the fields a row leaves alone. A changed default can fail rows that never mention it.
TEST(EngineSoundRules, PitchTargetAndRate) {
  struct {
    const char* what;
    std::function<void(EngineInputs&)> set;
    // pitchLerp is the pitch being headed for and pitchT how fast it is approached; slip is
    // nonzero in a single row, where drive and motion oppose.
    float pitchLerp, pitchT, slip;
  } cases[] = {
      {"shifting", [](EngineInputs& in) { in.shifting = true; in.accelConstant = 1; }, 0.5f, 0.01f, 0},
      {"revving on the hand brake", [](EngineInputs& in) { in.handBrakeButton = true; in.accelConstant = 0.5f; },
       0.75f, 0.01f, 0},
      {"the hand brake without pedal", [](EngineInputs& in) { in.handBrakeButton = true; }, 0.5f, 0.01f, 0},
      {"starting in reverse",
       [](EngineInputs& in) {
         // Speed counts by magnitude here: -2 gives (5.1 - 2) × 0.5 = 1.55, the same target as
         // first gear at +2 below.
         in.gear = -1;
         in.accelConstant = in.accelInput = -1;
         in.forwardSpeed = -2;
       },
       (5.1f - 2) * 0.5f, 0.01f, 0},
      {"the wheels spinning against the motion",
       [](EngineInputs& in) {
         // Drive and pedal point forward while the car still rolls back, and that mismatch is what
         // yields the slip of 10.
         in.forwardSpeed = -1;
         in.drive = 50;
         in.accelConstant = 1;
       },
       1.5f, 0.01f, 10},
      {"pulling away in first gear",
       [](EngineInputs& in) {
         in.forwardSpeed = 2;
         in.drive = 50;
         in.accelConstant = 1;
       },
       (5.1f - 2) * 0.5f, 0.01f, 0},
      {"pulling in second gear: the over-rev measure times the speed over the gear's span",
       [](EngineInputs& in) {
         // The span grows by 12 per gear: 24 in second, 36 in third, 72 in sixth. Here 60 / 51.44
         // × 20 / 24 is about 0.972, approached at 0.05 where the coasting rows use 0.01.
         in.gear = 2;
         in.forwardSpeed = 20;
         in.drive = 50;
         in.accelConstant = 1;
       },
       (60.0f / 51.44f) * 20 / 24, 0.05f, 0},
      {"pulling in top gear", [](EngineInputs& in) { in.gear = 6; in.forwardSpeed = 60; in.drive = 30; },
       1.5f * 60 / 72, 0.05f, 0},
      {"coasting in third gear", [](EngineInputs& in) { in.gear = 3; in.forwardSpeed = 30; }, 30.0f / 36, 0.01f, 0},
      {"coasting fast in first, automatic", [](EngineInputs& in) { in.forwardSpeed = 72; }, 6, 0.01f, 0},
      {"coasting fast in first, manual: capped",
       [](EngineInputs& in) { in.forwardSpeed = 72; in.autoShift = false; }, 1.5f, 0.01f, 0},
      {"rolling in neutral sounds like first gear, against the top speed",
       [](EngineInputs& in) { in.gear = 0; in.autoShift = false; in.forwardSpeed = 12; }, 12.0f / 72, 0.01f, 0},
      {"rolling back in reverse", [](EngineInputs& in) { in.gear = -1; in.forwardSpeed = -6; },
       0.5f * 6 / 21.6f, 0.01f, 0},
      {"a bike on one wheel", [](EngineInputs& in) { in.allDrivenGrounded = false; in.bikeOnOneWheel = true; },
       0.5f, 1, 0},
      {"in the air with the pedal down", [](EngineInputs& in) { in.allDrivenGrounded = false; in.accelConstant = 1; },
       1.5f, 0.01f, 0},
      {"in the air without it", [](EngineInputs& in) { in.allDrivenGrounded = false; }, 0.5f, 0.001f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so no setting leaks from one case into the next.
    EngineInputs in;
    c.set(in);
    EngineTarget t = engineTarget(in);
    EXPECT_TRUE(isNear(t.pitchLerp, c.pitchLerp, 1e-4f));
    EXPECT_FLOAT_EQ(t.pitchT, c.pitchT);
    EXPECT_FLOAT_EQ(t.slip, c.slip);
  }
}

// The camera's side splits the sound: at 0.25 the engine and idle loops keep 0.75 of their level
// and the two open loops get 0.25.
TEST(EngineSoundRules, TheFourLoopsShareTheLevelByRevsAndBySide) {
  struct {
    bool twoWheeler;
    float loops;
  } cases[] = {{false, 1.0f}, {true, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twoWheeler ? "a two-wheeler" : "a car");
    // Pitch 1.2 over a floor of 0.5, the camera a quarter towards the engine's front.
    EngineVolumes v = engineVolumes(1.2f, 0.5f, 0.25f, 1.0f, c.twoWheeler);
    // No loops factor here: a two-wheeler halves the other three loops, while this one stays at
    // 0.58 × 0.75 = 0.435.
    EXPECT_TRUE(isNear(v.engine, 0.58f * 0.75f, 1e-5f));
    EXPECT_TRUE(isNear(v.idle, 0.565f * 0.75f * c.loops, 1e-5f));
    EXPECT_TRUE(isNear(v.open, 0.58f * 0.25f * c.loops, 1e-5f));
    EXPECT_TRUE(isNear(v.idleOpen, 0.565f * 0.25f * c.loops, 1e-5f));
  }
  // The car's case again with the fourth argument halved, which takes the open loop from 0.145 to
  // 0.0725.
  EngineVolumes far = engineVolumes(1.2f, 0.5f, 0.25f, 0.5f, false);
  EXPECT_TRUE(isNear(far.open, 0.58f * 0.25f * 0.5f, 1e-5f)) << "the distance factor scales them all";
}

}  // namespace
}  // namespace airtime
