// The driving display on the Proving Ground through `airtime run`: off the 15° ramp, every sample's texts read
// what the car's fields say (imperial units, as the scene has them), the jump shows while the car flies and
// the line clears some five seconds after the landing; a crash on the wheels reads "Crashed".
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "hud/readout_format.h"
#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

TEST(HudOnTheProvingGround, TextsFollowTheCarOverTheRampJump) {
  TempDir data;
  json samples = runProvingGround(data, json::array({{{"t", 0}, {"accel", 1}}}), 13.0, "--spawn -60,1,10,0");
  ASSERT_FALSE(samples.empty());

  double landedAt = -1.0;
  int airborne = 0;
  for (const json& s : samples) {
    const json& v = s["vehicle"];
    const json& hud = s["hud"];
    double t = s["t"];
    // The watcher switches the display on in the frame the car appears; it shows the car from the next.
    if (v.is_null() || hud.is_null() || t < 0.05) continue;
    SCOPED_TRACE(t);
    EXPECT_EQ(hud["score"], "Score: " + formatThousands(v["score"].get<double>()));
    EXPECT_EQ(hud["stuntPoints"], "Stunt: " + formatThousands(v["tempScore"].get<double>()));
    EXPECT_EQ(hud["gear"], gearText(v["gear"]));
    EXPECT_EQ(hud["chain"], chainText(v["boostChain"]));
    float speed = v["oneGrounded"] ? std::max(std::fabs(v["forwardSpeed"].get<float>()), std::fabs(v["sideSpeed"].get<float>()))
                                   : v["velMag"].get<float>();
    EXPECT_EQ(hud["speed"], speedText(speed, 2.237f));
    if (t < 5.0) continue;  // the drop from the spawn point
    bool flying = !v["oneGrounded"].get<bool>() && !v["crashing"].get<bool>();
    if (flying) {
      ++airborne;
      float metres = std::max(v["airDistance"].get<float>(), v["airHeight"].get<float>());
      EXPECT_EQ(hud["stunt"], stuntLineText(kJumpLabel, metres, 1.094f, " yds"));
      landedAt = -1.0;
    } else if (airborne > 0 && landedAt < 0.0) {
      landedAt = t;
    }
    if (landedAt >= 0.0 && t < landedAt + 4.5) {
      EXPECT_NE(hud["stunt"], "");
    }
    if (landedAt >= 0.0 && t > landedAt + 5.6) {
      EXPECT_EQ(hud["stunt"], "");
    }
  }
  EXPECT_GT(airborne, 3);  // the car flew off the ramp
  ASSERT_GE(landedAt, 0.0);
  EXPECT_LT(landedAt, 13.0 - 5.6);  // and the line had time to clear
  EXPECT_EQ(samples.back()["hud"]["stunt"], "");
}

// Driven at full throttle into the 45° face and into the wall tagged "Roll Camera", the car crashes on its
// wheels: its engine stops and the controls are taken from the player, and the display says so as long as that
// lasts.
TEST(HudOnTheProvingGround, AGroundCrashReadsCrashedWhileTheEngineIsOff) {
  struct {
    const char* what;
    const char* spawn;
  } cases[] = {{"the 45° face", "--spawn 60,1,20,0"}, {"the Roll Camera wall", "--spawn 140,1,0,0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data;
    json samples = runProvingGround(data, json::array({{{"t", 0}, {"accel", 1}}}), 10.0, c.spawn);
    ASSERT_FALSE(samples.empty());
    double crashedAt = -1.0;
    for (const json& s : samples) {
      const json& v = s["vehicle"];
      if (v.is_null() || s["hud"].is_null()) continue;
      SCOPED_TRACE(s["t"].get<double>());
      double t = s["t"];
      bool crashing = v["crashing"];
      if (crashing && crashedAt < 0.0) crashedAt = t;
      if (crashedAt < 0.0) {
        EXPECT_TRUE(v["ignition"].get<bool>());
        continue;
      }
      EXPECT_TRUE(crashing) << "nothing but a recovery ends a crash";
      EXPECT_EQ(s["hud"]["stunt"], kCrashedText);
      // The physics step after the one that crashed it switches the engine off.
      if (t > crashedAt) {
        EXPECT_FALSE(v["ignition"].get<bool>());
      }
    }
    ASSERT_GE(crashedAt, 0.0) << "it crashed";
    EXPECT_LT(crashedAt, 10.0 - 3.0) << "and stayed crashed on screen for seconds";
  }
}

}  // namespace
}  // namespace airtime
