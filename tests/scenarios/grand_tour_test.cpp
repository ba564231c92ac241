// Grand Tour's spike section: the strip spans the road, so a car driving straight down it has its tyres popped,
// and the repair pad 50 m on, in the same line, mends every one of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

int poppedTyres(const json& sample) {
  int popped = 0;
  for (const json& wheel : sample["vehicle"]["wheelStates"]) popped += wheel["popped"].get<bool>();
  return popped;
}

TEST(GrandTour, TheSpikeStripPopsTheTyresOfACarDrivingStraightAndThePadOnTheRoadMendsThem) {
  TempDir data;
  // From 25 m before the strip, along the road (+x), at a steady part throttle.
  json samples = runScene("Grand Tour", data, json::array({{{"t", 0}, {"accel", 0.6}}}), 9.0,
                          "--vehicle \"RWD Car\" --spawn 40,1,230,90");
  ASSERT_FALSE(samples.empty());
  int mostPopped = 0;
  double poppedAt = -1, passedPadAt = -1;
  for (const json& s : samples) {
    double x = s["vehicle"]["position"][0].get<double>();
    if (x < 63) {  // the front wheels, ahead of the car's middle, are still short of the strip (x = 66)
      EXPECT_EQ(poppedTyres(s), 0) << "before the strip, t = " << s["t"];
    }
    if (poppedTyres(s) > mostPopped) {
      mostPopped = poppedTyres(s);
      poppedAt = x;
    }
    if (x > 122 && passedPadAt < 0) {
      passedPadAt = x;
      EXPECT_EQ(poppedTyres(s), 0) << "past the repair pad, t = " << s["t"];
    }
  }
  EXPECT_EQ(mostPopped, 4) << "popped at x = " << poppedAt;
  EXPECT_GT(passedPadAt, 0) << "the car never got past the repair pad; it ended at "
                            << samples.back()["vehicle"]["position"];
}

}  // namespace
}  // namespace airtime
