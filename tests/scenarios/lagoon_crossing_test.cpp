// Lagoon Crossing through `airtime run`: a car that leaves the way into the river stalls there, and the
// Respawn button puts it back at the last checkpoint it drove through with its engine running, to drive on
// over the bridge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

TEST(LagoonCrossing, ACarThatDrivesIntoTheRiverRespawnsAtTheLastCheckpointAndDrivesOn) {
  // From before checkpoint 2 (z = 125, facing +z) through it, then off to the right of the bridge into the
  // river at z = 160; Respawn at 20 s, full throttle from 22 s.
  json keys = json::parse(R"([{"t": 0, "accel": 0.6, "steer": 0}, {"t": 3.5, "steer": 0.4},
                              {"t": 5.0, "steer": 0, "accel": 0}, {"t": 20, "buttons": ["Respawn"]},
                              {"t": 20.2, "buttons": []}, {"t": 22, "accel": 1}])");
  TempDir data;
  json samples = runScene("Lagoon Crossing", data, keys, 28.0, "--spawn 200,1,105,0");
  ASSERT_FALSE(samples.empty());
  bool wet = false, stalled = false;
  for (const json& s : samples) {
    const json& v = s["vehicle"];
    double t = s["t"];
    if (t < 20.0) {
      wet = wet || v["inWater"].get<bool>();
      stalled = stalled || (wet && !v["ignition"].get<bool>());
    }
    if (t > 20.5 && t < 22.0) {
      EXPECT_NEAR(v["position"][0].get<double>(), 200.0, 0.5) << "at the checkpoint at " << t;
      EXPECT_NEAR(v["position"][2].get<double>(), 125.0, 1.0) << "at the checkpoint at " << t;
      EXPECT_TRUE(v["ignition"].get<bool>()) << "at " << t;
    }
  }
  EXPECT_TRUE(wet) << "it went into the river";
  EXPECT_TRUE(stalled) << "and stalled there";
  const json& last = samples.back()["vehicle"];
  EXPECT_GT(last["position"][2].get<double>(), 165.0) << "over the bridge";
  EXPECT_FALSE(last["inWater"].get<bool>());
}

}  // namespace
}  // namespace airtime
