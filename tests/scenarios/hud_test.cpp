// The driving display on the Proving Ground through `airtime run`: off the 15° ramp, every sample's texts read
// what the car's fields say (imperial units, as the scene has them), the jump shows while the car flies and
// the line clears some five seconds after the landing.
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

}  // namespace
}  // namespace airtime
