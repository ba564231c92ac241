// The stunt score's and the sounds' rules as plain functions.
#include <gtest/gtest.h>

#include "vehicle/stunt_rules.h"

namespace airtime {
namespace {

// The four shares are 20 → 2, 1 → 1, 10 → 1 and 4 → 2, which make 6. The last argument tells
// upright (1) from upside down (-1), and being upside down doubles the height share to 4, for 8 in
// all.
TEST(StuntRules, AirValueGrowsWithSpeedTimeDistanceAndHeightAndMoreUpsideDown) {
  EXPECT_FLOAT_EQ(airValue(20, 1, 10, 4, 1), 2 + 1 + 1 + 2);
  EXPECT_FLOAT_EQ(airValue(20, 1, 10, 4, -1), 2 + 1 + 1 + 4);
}

// A spin of 0.99 earns no bonus; a spin of 2 adds 10 × 10 × 2 × 0.02 = 4 to the base gain of 2.
// However large H grows, the base rate stops at 10.1.
TEST(StuntRules, AirScorePerFrameWithASpinBonusAndACapOnTheBaseRate) {
  struct {
    float h, spinSquared, spin, gain;
  } cases[] = {{10, 0, 0, 10 * 0.2f}, {10, 0.99f, 0.99f, 2}, {10, 4, 2, 2 + 10 * 10 * 2 * 0.02f}, {5000, 0, 0, 10 * 10.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.h << " spin " << c.spin);
    EXPECT_NEAR(airScoreGain(c.h, 10, c.spinSquared, c.spin), c.gain, 1e-4f);
  }
}

// A chain of 0 counts as 1, otherwise a jump without a boost would bank nothing.
TEST(StuntRules, LandingBanksTheJumpTimesTheBoostChainAtLeastOnce) {
  struct {
    float tempScore;
    int chain;
    float banked;
  } cases[] = {{50, 0, 50}, {50, 1, 50}, {50, 3, 150}, {0, 5, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(bankedScore(c.tempScore, c.chain), c.banked) << c.chain;
}

TEST(StuntRules, DriftValueFromSlipSpeedAndDuration) {
  // 5 / 10 × 11.18 × 0.1 + 100 × 0.01 × chain.
  EXPECT_NEAR(driftValue(5, 10, 11.18f, 100, 0), 0.559f + 1, 1e-4f);
  EXPECT_NEAR(driftValue(5, 10, 11.18f, 100, 2), 0.559f + 2, 1e-4f);
  // A forward speed of 0 is replaced by 0.01, giving 250, and the time share stops at 10 where
  // 5000 × 0.01 would be 50.
  EXPECT_NEAR(driftValue(5, 0, 5, 5000, 1), 5 / 0.01f * 5 * 0.1f + 10, 1e-2f) << "no division by zero, capped time";
  EXPECT_FLOAT_EQ(driftScoreGain(1, 10), 0.2f);
}

// 0.5 rounds to 0 and 1.5 to 2. Angles are not wrapped, so 359.6 becomes 360 and still counts as
// tilted.
TEST(StuntRules, UprightResetCountsAnAngleThatRoundsHalfToEvenToAnythingButZero) {
  struct {
    float degrees;
    bool tilted;
  } cases[] = {{0, false}, {0.4f, false}, {0.5f, false}, {1.5f, true}, {359.6f, true}, {90, true}, {359.4f, true}};
  for (const auto& c : cases) EXPECT_EQ(tiltedForReset(c.degrees), c.tilted) << c.degrees;
}

// The volume is 0.66 divided by the time scale, so a scale of 0 needs its own answer of 0. The
// last row's lower pitch leaves 0.66 / 2 = 0.33 unchanged.
TEST(StuntRules, ReverseWhineIsSilentWhenTimeStands) {
  struct {
    float pitch, timeScale, volume;
  } cases[] = {{1, 1, 0.66f}, {1, 0, 0}, {1, 0.5f, 1.32f}, {0.5f, 2, 0.33f}};
  for (const auto& c : cases) EXPECT_NEAR(reverseVolume(c.pitch, 1, c.timeScale), c.volume, 1e-5f) << c.timeScale;
}

// The interval stays between 20 and 200. In the air it creeps up by 0.1 a call, so 199.99 ends at
// 200 and not at 200.09.
TEST(StuntRules, ClickIntervalShortensWithSpeedOnTheGroundAndGrowsInTheAir) {
  EXPECT_FLOAT_EQ(clickInterval(100, true, 10, 10), 40);
  EXPECT_FLOAT_EQ(clickInterval(100, true, 0, 10), 200);
  EXPECT_FLOAT_EQ(clickInterval(100, true, 100, 10), 20);
  EXPECT_FLOAT_EQ(clickInterval(100, false, 10, 10), 100.1f);
  EXPECT_FLOAT_EQ(clickInterval(199.99f, false, 10, 10), 200);
}

}  // namespace
}  // namespace airtime
