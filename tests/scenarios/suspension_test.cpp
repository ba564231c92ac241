// The RWD Car's suspension at speed, through `airtime run`: the down-force grows with speed, and the springs
// still hold the body off its bump stops and off the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

TEST(Suspension, AtFullThrottleOnTheFlatEveryWheelKeepsTravelAndTheBodyTouchesNothing) {
  // From the south edge the flat strip along x = 0 runs 590 m, over which full throttle reaches about 50 m/s.
  TempDir data;
  json samples = runProvingGround(data, json::array({{{"t", 0}, {"accel", 1}}}), 19.0, "--spawn 0,1,-290,0");
  ASSERT_FALSE(samples.empty());
  double fastest = 0;
  // The first time each fault shows, so that a failure says where it starts without a line per sample.
  std::string offTheGround, touching, onBumpStop;
  for (const json& s : samples) {
    double t = s["t"].get<double>();
    if (t < 1.5) continue;  // dropped onto its wheels from the spawn point
    const json& v = s["vehicle"];
    std::string at = "at " + std::to_string(t) + " s, " + std::to_string(v["forwardSpeed"].get<double>()) + " m/s";
    fastest = std::max(fastest, v["forwardSpeed"].get<double>());
    if (offTheGround.empty() && !v["allGrounded"].get<bool>()) offTheGround = at;
    if (touching.empty() && v["colliding"].get<bool>()) touching = at;
    // A wheel's compression reads its extension: 1 hanging fully out, 0 pushed fully in.
    for (const json& wheel : v["wheelStates"])
      if (onBumpStop.empty() && wheel["compression"].get<double>() <= 0.0)
        onBumpStop = wheel["name"].get<std::string>() + " " + at;
  }
  EXPECT_EQ(offTheGround, "") << "a wheel left the ground";
  EXPECT_EQ(touching, "") << "the body or a wheel's capsule touched something";
  EXPECT_EQ(onBumpStop, "") << "a wheel sat on its bump stop";
  EXPECT_GT(fastest, 45.0);
}

}  // namespace
}  // namespace airtime
