// Hill Country's crests lift the car: driven along the level's route (tests/data/routes/hill_country.json), the
// RWD Car leaves the ground over the humped crests for a good part of a second at a time, the stunt line names
// the jump, and it comes down on the descents upright and without crashing, all the way to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

TEST(HillCountry, TheRouteLiftsOffOverTheCrestsAndLandsUprightWithoutCrashing) {
  TempDir data;
  json samples = runScene("Hill Country", data, routeKeys("hill_country"), 100.0, "\"--vehicle\" \"RWD Car\"");
  ASSERT_FALSE(samples.empty());

  int lifts = 0, airborneSamples = 0;  // samples come every 0.1 s
  double lowestUpDot = 1;
  bool jumpNamed = false;
  for (const json& s : samples) {
    if (s["flow"]["states"].value("Level Flow", "") == "Level End") break;
    if (s["t"].get<double>() < 2.0) continue;  // the drop from the spawn point
    const json& v = s["vehicle"];
    SCOPED_TRACE(s["t"].get<double>());
    EXPECT_FALSE(v["crashing"].get<bool>());
    lowestUpDot = std::min(lowestUpDot, v["upDot"].get<double>());
    jumpNamed = jumpNamed || s["hud"]["stunt"].get<std::string>().starts_with("跳跃");
    if (!v["oneGrounded"].get<bool>()) {
      ++airborneSamples;
      continue;
    }
    if (airborneSamples >= 3) ++lifts;
    airborneSamples = 0;
  }
  EXPECT_GE(lifts, 2) << "crests the car left the ground over for 0.3 s or more";
  EXPECT_TRUE(jumpNamed);
  EXPECT_GT(lowestUpDot, 0.9) << "it stayed on its wheels";
}

}  // namespace
}  // namespace airtime
