// Spike Gauntlet's recorded route (tests/data/routes/spike_gauntlet.json) through `airtime run`: on each of
// the three legs the fair line misses the slalom's strips, the row of strips across the road pops every tyre,
// and the repair pad after it mends them all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {

namespace {

using nlohmann::json;

// A leg runs along one world axis (0 = x, 2 = z) on a road centred on `across` of the other axis, from
// `from` to `to`; its row of strips covers `row` to `row` + 3 m, its repair pad's volume `pad` ± 3 m. Positions
// are the car's middle, some 2 m behind its nose.
struct Leg {
  const char* name;
  int axis;
  double across, from, to, row, pad;
};

constexpr Leg kLegs[] = {
    {"north", 2, 0.0, -40.0, 340.0, 150.0, 190.0},
    {"east", 0, 365.0, 25.0, 275.0, 215.0, 255.0},
    {"last", 2, 300.0, 390.0, 690.0, 580.0, 620.0},
};

int poppedTyresOf(const json& vehicle) {
  int popped = 0;
  for (const json& w : vehicle["wheelStates"]) popped += w["popped"].get<bool>() ? 1 : 0;
  return popped;
}

class SpikeGauntletRoute : public testing::TestWithParam<Leg> {
 protected:
  static void SetUpTestSuite() {
    TempDir data;
    samples_ = new json(runScene("Spike Gauntlet", data, routeKeys("spike_gauntlet"), 90.0));
  }
  static void TearDownTestSuite() {
    delete samples_;
    samples_ = nullptr;
  }
  static json* samples_;
};

json* SpikeGauntletRoute::samples_ = nullptr;

TEST_P(SpikeGauntletRoute, TheSlalomIsMissedTheRowPopsEveryTyreAndThePadMendsThem) {
  const Leg& leg = GetParam();
  ASSERT_NE(samples_, nullptr);
  int before = 0, between = 0, after = 0;
  for (const json& s : *samples_) {
    const json& v = s["vehicle"];
    if (v.is_null()) continue;
    double along = v["position"][leg.axis].get<double>();
    double side = v["position"][2 - leg.axis].get<double>();
    if (std::abs(side - leg.across) > 6.0 || along < leg.from || along > leg.to) continue;
    // Its nose is on the row's strips 2 m before its middle, in the pad's volume 5 m before the pad's middle.
    int popped = poppedTyresOf(v);
    ASSERT_EQ(v["wheelStates"].size(), 4u);
    if (along < leg.row - 3.0) {
      ++before;
      EXPECT_EQ(popped, 0) << leg.name << " leg, before its row, at " << along << " (t = " << s["t"] << ")";
    } else if (along > leg.row + 6.0 && along < leg.pad - 6.0) {
      ++between;
      EXPECT_EQ(popped, 4) << leg.name << " leg, between its row and its pad, at " << along << " (t = " << s["t"] << ")";
    } else if (along > leg.pad + 4.0) {
      ++after;
      EXPECT_EQ(popped, 0) << leg.name << " leg, past its pad, at " << along << " (t = " << s["t"] << ")";
    }
  }
  // The route drives every stretch of the leg.
  EXPECT_GT(before, 10);
  EXPECT_GT(between, 10);
  EXPECT_GT(after, 5);
}

INSTANTIATE_TEST_SUITE_P(Legs, SpikeGauntletRoute, testing::ValuesIn(kLegs),
                         [](const testing::TestParamInfo<Leg>& leg) { return std::string(leg.param.name); });

}  // namespace
}  // namespace airtime
