// The display's number formats and rules that need no scene: speed, gear, "n0" numbers, the stunt line, the
// shadow scale and the boost meter's dimming.
#include <gtest/gtest.h>

#include <string>

#include "hud/hud_rules.h"
#include "hud/readout_format.h"

namespace airtime {
namespace {

// The factors come from displayUnits itself, so the speed cases below use the numbers the display
// works with; UnitsAreMetricOrImperial pins their values.
const float kMetricSpeed = displayUnits(true).speedUnit;
const float kImperialSpeed = displayUnits(false).speedUnit;

// The cap applies after the conversion to the shown unit: 2779 m/s is far below 9999 as a raw
// number, but times 3.599 it passes the cap and reads "9999".
TEST(ReadoutFormat, SpeedIsRoundedInTheShownUnitAndCappedAt9999) {
  struct {
    float metresPerSecond, unit;
    const char* shown;
  } cases[] = {
      {27.8f, kMetricSpeed, "100"},  // 100.05
      {27.8f, kImperialSpeed, "62"},  // 62.19
      {0.0f, kMetricSpeed, "0"},
      {2777.0f, kMetricSpeed, "9994"},
      {2779.0f, kMetricSpeed, "9999"},  // 10001 shown as the cap
      {1.0e6f, kImperialSpeed, "9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metresPerSecond);
    EXPECT_EQ(speedText(c.metresPerSecond, c.unit), c.shown);
  }
}

// A negative gear reads "R" without its number, so -1 and -3 look the same.
TEST(ReadoutFormat, GearsShowTheirNumberNeutralAndReverse) {
  struct {
    int gear;
    const char* shown;
  } cases[] = {{-1, "R"}, {-3, "R"}, {0, "N"}, {1, "1"}, {3, "3"}};
  for (const auto& c : cases) EXPECT_EQ(gearText(c.gear), c.shown) << c.gear;
}

// Rounding comes before the grouping, so 999.6 becomes 1000 and gains its separator. A small
// negative that rounds to zero loses its sign: -0.4 reads "0".
TEST(ReadoutFormat, WholeNumbersWithThousandsSeparatorsRoundHalvesToEven) {
  struct {
    double value;
    const char* shown;
  } cases[] = {{0, "0"},         {999, "999"},       {1000, "1,000"},         {12345, "12,345"},
               {123456, "123,456"}, {1234567, "1,234,567"}, {-1234, "-1,234"}, {12.5, "12"},
               {13.5, "14"},     {999.6, "1,000"},   {-0.4, "0"}};
  for (const auto& c : cases) EXPECT_EQ(formatThousands(c.value), c.shown) << c.value;
}

// The length in metres is converted first and rounded afterwards: 100 m × 1.094 = 109.4, shown as
// 109 yds. Long stunts get the same thousands separators as the score.
TEST(ReadoutFormat, StuntLineNamesTheStuntAndItsRoundedLength) {
  DisplayUnits metric = displayUnits(true), imperial = displayUnits(false);
  struct {
    std::string_view label;
    float metres;
    DisplayUnits units;
    std::string shown;
  } cases[] = {
      {kDriftLabel, 12.5f, metric, "漂移： 12 m"},
      {kDriftLabel, 13.5f, metric, "漂移： 14 m"},
      {kJumpLabel, 12.0f, metric, "跳跃： 12 m"},
      {kJumpLabel, 100.0f, imperial, "跳跃： 109 yds"},  // 109.4
      {kJumpLabel, 1500.0f, metric, "跳跃： 1,500 m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(stuntLineText(c.label, c.metres, c.units.distUnit, c.units.distUnit2), c.shown);
  }
}

// The flag decides on the suffix, not the points or the chain count: a count of 2 is dropped when
// the flag is false, while 0 points with the flag set still read "x 1,200".
TEST(ReadoutFormat, ScoreAndStuntPointsWithTheChainSuffixOnlyWhenItCounts) {
  EXPECT_EQ(scoreText(98765.4f), "Score: 98,765");
  EXPECT_EQ(stuntPointsText(1250.0f, false, 2), "Stunt: 1,250");
  EXPECT_EQ(stuntPointsText(1250.0f, true, 2), "Stunt: 1,250 x 2");
  EXPECT_EQ(stuntPointsText(0.0f, true, 1200), "Stunt: 0 x 1,200");
  EXPECT_EQ(chainText(3), "x3");
}

// The distance suffixes bring their own leading space, which is the gap between number and unit in
// the stunt line.
TEST(HudRules, UnitsAreMetricOrImperial) {
  DisplayUnits metric = displayUnits(true), imperial = displayUnits(false);
  EXPECT_FLOAT_EQ(metric.distUnit, 1.0f);
  EXPECT_EQ(metric.distUnit2, " m");
  EXPECT_FLOAT_EQ(metric.speedUnit, 3.599f);
  EXPECT_FLOAT_EQ(imperial.distUnit, 1.094f);
  EXPECT_EQ(imperial.distUnit2, " yds");
  EXPECT_FLOAT_EQ(imperial.speedUnit, 2.237f);
}

// The offset is 0.012 from a width of 1920 up and 0.024 from 960 down. Between them it grows as
// the width shrinks: 1920 / 1280 = 1.5 gives 0.018. A width of 0 gets the doubled offset too, not
// a division by zero.
TEST(HudRules, ShadowOffsetsDoubleOnSmallScreens) {
  struct {
    int width;
    float offset;
  } cases[] = {{480, 0.024f}, {960, 0.024f}, {1280, 0.018f}, {1920, 0.012f}, {3840, 0.012f}, {0, 0.024f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(kShadowOffset * shadowScale(c.width), c.offset) << c.width;
}

// Three conditions must hold together for -1: type 1, 2 or 4, a meter below full, and no boosting.
// The last two cases each break one of them for type 2.
TEST(HudRules, SlowRefillingBoostTypesDimAPartlyEmptyMeterWhileNotBoosting) {
  struct {
    int boostType;
    float boost;
    bool boosting;
    float constant;
  } cases[] = {
      {0, 0.5f, false, 0.0f},  {3, 0.5f, false, 0.0f}, {1, 0.5f, false, -1.0f}, {2, 0.5f, false, -1.0f},
      {4, 0.5f, false, -1.0f}, {2, 0.5f, true, 0.0f},  {2, 1.0f, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.boostType << " boost " << c.boost << " boosting " << c.boosting);
    EXPECT_EQ(boostTypeConstant(c.boostType, c.boost, c.boosting), c.constant);
  }
  // A constant of -1 puts red, green and blue 0.05 below the initial colour, while alpha goes to 1
  // and does not keep the initial 0.5.
  Color initial{0.3f, 0.85f, 0.3f, 0.5f};
  Color dimmed = boostMeterGoal(initial, false, 0.7f, -1.0f);
  EXPECT_FLOAT_EQ(dimmed.r, 0.25f);
  EXPECT_FLOAT_EQ(dimmed.g, 0.8f);
  EXPECT_FLOAT_EQ(dimmed.b, 0.25f);
  EXPECT_FLOAT_EQ(dimmed.a, 1.0f);
}

// The fill is the pitch's place between the two limits after both are multiplied by the time
// scale. In the second case the limits become 0.25 and 0.75, so a pitch of 0.5 lies halfway.
TEST(HudRules, EngineSpeedMeterRunsFromMinToMaxPitchAtTheTimeScale) {
  EXPECT_FLOAT_EQ(engineSpeedFill(1.0f, 0.5f, 1.5f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(engineSpeedFill(0.5f, 0.5f, 1.5f, 0.5f), 0.5f);  // pitches scale with slow motion
  EXPECT_FLOAT_EQ(engineSpeedFill(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);  // one pitch only: no division by zero
  Color c = engineSpeedColor(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(c.r, 0.6f);
  EXPECT_FLOAT_EQ(c.g, 0.8f);
  EXPECT_FLOAT_EQ(c.b, 0.15f);
}

}  // namespace
}  // namespace airtime
