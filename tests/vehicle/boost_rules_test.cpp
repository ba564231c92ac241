// The boost's rules as plain functions: which rule set may start, the start impulse and meter cost, the burn,
// and what stunts fill for each rule set.
#include <gtest/gtest.h>

#include "vehicle/boost_rules.h"

namespace airtime {
namespace {

// Type 1 accepts either meter when full, type 3 looks at tempBoost alone, and types 2 and 4 need a
// full boost meter whatever tempBoost holds. The 0.99 rows show that nearly full does not count as
// full.
TEST(BoostRules, EachRuleSetStartsOnlyWithTheMeterItNeeds) {
  struct {
    int type;
    float boost, tempBoost;
    bool allowed;
  } cases[] = {
      {0, 0.5f, 0.0f, true},   {1, 1.0f, 0.0f, true},   {1, 0.5f, 1.0f, true},  {1, 0.99f, 0.99f, false},
      {2, 0.99f, 0.0f, false}, {2, 1.0f, 0.0f, true},   {3, 1.0f, 0.5f, false}, {3, 0.0f, 1.0f, true},
      {4, 0.99f, 1.0f, false}, {4, 1.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " boost " << c.boost << " tempBoost " << c.tempBoost);
    EXPECT_EQ(meterAllowsStart(c.type, c.boost, c.tempBoost), c.allowed);
  }
}

// With boostPower 0.3 the base impulse is 100 × 1.3 = 130, and types 2 and 4 get ten times that.
// Type 3 has nothing at chain 0 and 130 at chain 5. Chain 500 would give 100 × 130 on a straight
// line but stops at 20 × 130 = 2600.
TEST(BoostRules, StartImpulseIsTenfoldForBurstAndRocketAndGrowsWithTheDriftChain) {
  struct {
    int type, chain;
    float impulse;  // at boostPower 0.3
  } cases[] = {{0, 0, 130}, {1, 5, 130}, {2, 0, 1300}, {4, 0, 1300}, {3, 0, 0}, {3, 5, 130}, {3, 500, 2600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " chain " << c.chain);
    EXPECT_NEAR(boostStartImpulse(c.type, 0.3f, c.chain), c.impulse, 1e-3f);
  }
}

// A burn takes delta / 10000, scaled by the third argument: 10 / 10000 × 2 = 0.002 takes 0.5 to
// 0.498. Type 1 would fall below zero here (0.0015 - 0.01) and is held at 0.001, while type 0 ends
// at exactly 0.
TEST(BoostRules, AStartCostsOnePercentAndAFullMeterBurnsInTenThousandMilliseconds) {
  EXPECT_NEAR(meterAfterStart(0.5f, 0.3f), 0.49f, 1e-6f);
  EXPECT_FLOAT_EQ(meterAfterStart(0.005f, 0.3f), 0.0f);
  EXPECT_NEAR(meterAfterBurn(0, 1.0f, 1.0f, 10.0f), 0.999f, 1e-6f);
  EXPECT_FLOAT_EQ(meterAfterBurn(0, 1.0f, 1.0f, 10000.0f), 0.0f);
  EXPECT_FLOAT_EQ(meterAfterBurn(1, 0.0015f, 1.0f, 100.0f), 0.001f) << "the chain boost keeps a sliver";
  EXPECT_NEAR(meterAfterBurn(2, 0.5f, 2.0f, 10.0f), 0.498f, 1e-6f);
}

TEST(BoostRules, StuntsFillTheMeterTheRuleSetUses) {
  // Air value 100 (capped at 50), drift value 3 (capped at 1.5), tempScore 100; delta 10, fill rate 1.
  struct {
    const char* what;
    int type;
    bool boosting;
    float air[2], drift[2], landing[2];  // {boost, tempBoost} gained from empty meters
  } cases[] = {
      {"plain", 0, false, {0.0025f, 0}, {0.00075f, 0}, {0.01f, 0}},
      {"plain while boosting", 0, true, {0.0025f, 0}, {0.00075f, 0}, {0.01f, 0}},
      {"chain idle, threefold", 1, false, {0.0075f, 0}, {0.00225f, 0}, {0.03f, 0}},
      {"chain boosting fills the second meter", 1, true, {0, 0.01f}, {0, 0.003f}, {0, 0.04f}},
      {"burst, fivefold", 2, true, {0.0125f, 0}, {0.00375f, 0}, {0.05f, 0}},
      {"drift: only drifts, into the second meter", 3, false, {0, 0}, {0, 0.015f}, {0, 0}},
      {"rocket idle", 4, false, {0.0025f, 0}, {0.00075f, 0}, {0.01f, 0}},
      {"rocket burning fills nothing", 4, true, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last two values are the fill rate and the delta.
    FillContext in{c.type, c.boosting, 1.0f, 10.0f};
    // Separate empty meters keep the three gains apart, so a wrong one shows which fill caused it.
    // The tolerance of 1e-7 is tight because the smallest expected gain is 0.00075.
    BoostMeters air, drift, landing;
    fillFromAir(air, in, 100.0f);
    fillFromDrift(drift, in, 3.0f);
    fillFromLanding(landing, in, 100.0f);
    EXPECT_NEAR(air.boost, c.air[0], 1e-7f);
    EXPECT_NEAR(air.tempBoost, c.air[1], 1e-7f);
    EXPECT_NEAR(drift.boost, c.drift[0], 1e-7f);
    EXPECT_NEAR(drift.tempBoost, c.drift[1], 1e-7f);
    EXPECT_NEAR(landing.boost, c.landing[0], 1e-7f);
    EXPECT_NEAR(landing.tempBoost, c.landing[1], 1e-7f);
  }
}

// A landing score of 100 is worth 0.01 at fill rate 1, so 1000 would add 0.1 and overshoot from
// 0.999; the meter ends at exactly 1. Fill rate 2 doubles the 0.01 to 0.02.
TEST(BoostRules, FillsStopAtAFullMeterAndScaleWithTheFillRate) {
  BoostMeters m{0.999f, 0.0f};
  fillFromLanding(m, {0, false, 1.0f, 10.0f}, 1000.0f);
  EXPECT_FLOAT_EQ(m.boost, 1.0f);
  BoostMeters doubled;
  fillFromLanding(doubled, {0, false, 2.0f, 10.0f}, 100.0f);
  EXPECT_NEAR(doubled.boost, 0.02f, 1e-7f);
}

// At pace means a forward speed above 8 with more than 3 sideways; exactly 8 or exactly 3 fails.
// Below that, side speed must exceed forward speed, but a forward speed of 2 is too slow even with
// 5 sideways. Signs do not matter, as the last row shows.
TEST(BoostRules, SlidingNeedsSideSpeedAtPaceOrMoreSideThanForwardSpeed) {
  struct {
    float forward, side;
    bool sliding;
  } cases[] = {{9, 3.5f, true}, {9, 3, false}, {8, 4, false}, {3, 3.5f, true}, {2, 5, false}, {-9, -4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward << ", " << c.side);
    EXPECT_EQ(sliding(c.forward, c.side), c.sliding);
  }
}

}  // namespace
}  // namespace airtime
