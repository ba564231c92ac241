// Scalar helpers: rounding, signs, wrapping round a length or the circle, and the float blends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math_expect.h"

namespace airtime {
namespace {

using test::isNear;

TEST(Rounding, HalvesGoToTheEvenNeighbourAndEverythingElseToTheNearest) {
  struct Case {
    float x;
    float rounded;
  };
  // 0.49999997 is the float just below a half; adding 0.5 and taking the floor would give 1, as
  // the sum itself rounds up to 1. 8388607.5 is the last float with a half, since from 8388608 on
  // floats are whole numbers.
  const Case cases[] = {
      {0.5f, 0.0f},         {1.5f, 2.0f},           {2.5f, 2.0f},     {3.5f, 4.0f},
      {-0.5f, 0.0f},        {-1.5f, -2.0f},         {-2.5f, -2.0f},   {358.5f, 358.0f},
      {359.5f, 360.0f},     {359.6f, 360.0f},       {359.4f, 359.0f}, {-0.4f, 0.0f},
      {-0.0f, 0.0f},        {0.49999997f, 0.0f},    {0.50000006f, 1.0f}, {-0.50000006f, -1.0f},
      {2.4999998f, 2.0f},   {2.5000002f, 3.0f},     {-7.7f, -8.0f},   {8388607.5f, 8388608.0f},
      {8388606.5f, 8388606.0f}, {16777216.0f, 16777216.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x = " << c.x);
    float got = roundHalfEven(c.x);
    EXPECT_EQ(got, c.rounded);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero needs its own check, as for
    // -0.4.
    EXPECT_FALSE(std::signbit(got) && got == 0.0f) << "a zero result must not carry a minus sign";
    EXPECT_EQ(roundToInt(c.x), static_cast<int>(c.rounded));
  }
}

TEST(Sign, SignIsThreeWaySignOrOneTreatsZeroAsPositive) {
  struct Case {
    float x;
    float sign;
    float signOrOne;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // There is no dead zone round zero: 1e-30 still counts as positive and -1e-30 as negative.
  const Case cases[] = {
      {3.0f, 1.0f, 1.0f},     {-2.0f, -1.0f, -1.0f},  {0.0f, 0.0f, 1.0f},  {-0.0f, 0.0f, 1.0f},
      {1e-30f, 1.0f, 1.0f},   {-1e-30f, -1.0f, -1.0f}, {inf, 1.0f, 1.0f},  {-inf, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x = " << c.x);
    EXPECT_EQ(sign(c.x), c.sign);
    EXPECT_EQ(signOrOne(c.x), c.signOrOne);
  }
}

TEST(Wrapping, RepeatLandsInZeroToLength) {
  struct Case {
    float x;
    float length;
    float wrapped;
  };
  const Case cases[] = {
      {370.0f, 360.0f, 10.0f},
      {-10.0f, 360.0f, 350.0f},
      {720.0f, 360.0f, 0.0f},
      {-720.0f, 360.0f, 0.0f},
      {5.5f, 2.0f, 1.5f},
      {-0.5f, 2.0f, 1.5f},
      {1e7f + 90.0f, 360.0f, 10.0f},
      // Just below a whole number of lengths, where x / length rounds up to that whole number.
      {-8191.90039f, 0.1f, 0.0997314453f},
      {-29999.4023f, 0.3f, 0.298848331f},
      {-524225.031f, 6.28318548f, 6.26625729f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "repeat(" << c.x << ", " << c.length << ")");
    float got = repeat(c.x, c.length);
    // The tolerance below would accept a result a hair under 0 where 0 is wanted; these bounds do
    // not.
    EXPECT_GE(got, 0.0f);
    EXPECT_LT(got, c.length);
    EXPECT_TRUE(isNear(got, c.wrapped, 1e-4f));
  }
}

TEST(Wrapping, WrapAngle360NeverReads360OrNegative) {
  struct Case {
    float degrees;
    float wrapped;
  };
  // Tiny negative angles are the hard ones: -1e-6 + 360 rounds to exactly 360 in float, which is
  // outside the range, so adding a turn is not enough by itself.
  const Case cases[] = {
      {0.0f, 0.0f},          {-0.0f, 0.0f},       {360.0f, 0.0f},   {-360.0f, 0.0f},  {359.99997f, 359.99997f},
      {-0.0001f, 359.9999f}, {-1e-6f, 0.0f},      {-1e-30f, 0.0f},  {-1e-45f, 0.0f},  {1e-30f, 1e-30f},
      {1080.5f, 0.5f},       {-90.0f, 270.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "wrapAngle360(" << c.degrees << ")");
    float got = wrapAngle360(c.degrees);
    EXPECT_GE(got, 0.0f);
    EXPECT_LT(got, 360.0f);
    // -0.0 passes the >= 0 check above, so its sign is tested separately.
    EXPECT_FALSE(std::signbit(got)) << got;
    // Values within float rounding of 360 may read as 0 or as just under 360; both are the same angle.
    EXPECT_TRUE(test::isNearAngle(got, c.wrapped, 1e-4f));
  }
}

TEST(Wrapping, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float from;
    float to;
    float delta;
  };
  // 190 is shorter as 190 - 360 = -170. Half a turn could be read either way and must come out as
  // +180 from both sides, which is why the lower bound below is strict and the upper one is not.
  const Case cases[] = {
      {10.0f, 30.0f, 20.0f},   {30.0f, 10.0f, -20.0f},  {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f},
      {0.0f, 190.0f, -170.0f}, {0.0f, 180.0f, 180.0f},  {180.0f, 0.0f, 180.0f}, {0.0f, 540.0f, 180.0f},
      {-720.0f, 45.0f, 45.0f}, {90.0f, 90.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "deltaAngle(" << c.from << ", " << c.to << ")");
    float got = deltaAngle(c.from, c.to);
    EXPECT_GT(got, -180.0f);
    EXPECT_LE(got, 180.0f);
    EXPECT_TRUE(isNear(got, c.delta, 1e-4f));
  }
}

TEST(Blend, FloatLerpClampsTAndLerpUnclampedDoesNot) {
  struct Case {
    float t;
    float clamped;  // expected lerp(2, 6, t)
    float unclamped;
  };
  const Case cases[] = {
      {-1.0f, 2.0f, -2.0f}, {0.0f, 2.0f, 2.0f}, {0.25f, 3.0f, 3.0f}, {1.0f, 6.0f, 6.0f}, {2.5f, 6.0f, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t = " << c.t);
    EXPECT_TRUE(isNear(lerp(2.0f, 6.0f, c.t), c.clamped, 1e-6f));
    EXPECT_TRUE(isNear(lerpUnclamped(2.0f, 6.0f, c.t), c.unclamped, 1e-6f));
    // With the ends swapped the result mirrors about their middle, so the two blends add up to 2 +
    // 6 = 8: at t = 0.25 they are 3 and 5.
    EXPECT_TRUE(isNear(lerp(6.0f, 2.0f, c.t), 8.0f - c.clamped, 1e-6f)) << "reversed ends";
  }
}

TEST(Blend, InverseLerpFindsTAndClampsIt) {
  struct Case {
    float a, b, v;
    float t;
  };
  // The range may run downwards: from 4 to 2, 3.5 gives (3.5 - 4) / (2 - 4) = 0.25. When both ends
  // are equal there is no length to divide by and the answer is 0, even for a value outside.
  const Case cases[] = {
      {2.0f, 4.0f, 3.0f, 0.5f}, {2.0f, 4.0f, 2.0f, 0.0f}, {2.0f, 4.0f, 4.0f, 1.0f}, {2.0f, 4.0f, 9.0f, 1.0f},
      {2.0f, 4.0f, -9.0f, 0.0f}, {4.0f, 2.0f, 3.5f, 0.25f}, {5.0f, 5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 7.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "inverseLerp(" << c.a << ", " << c.b << ", " << c.v << ")");
    EXPECT_TRUE(isNear(inverseLerp(c.a, c.b, c.v), c.t, 1e-6f));
  }
}

TEST(Blend, MoveTowardsStepsByAtMostMaxDeltaAndNeverOvershoots) {
  struct Case {
    float current, target, maxDelta;
    float moved;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, -10.0f, 3.0f, -3.0f}, {9.0f, 10.0f, 3.0f, 10.0f},
      {11.0f, 10.0f, 3.0f, 10.0f}, {5.0f, 5.0f, 1.0f, 5.0f},  {0.0f, 10.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "moveTowards(" << c.current << ", " << c.target << ", " << c.maxDelta
                                      << ")");
    // Exact, because a move within reach has to end on the target itself: 9 and 11 both arrive at
    // 10 with a step of 3, from below and from above.
    EXPECT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.moved);
  }
}

}  // namespace
}  // namespace airtime
