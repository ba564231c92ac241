// Vector2, Vector3 and Color: handedness, lengths, angles, projections and blends.
#include <gtest/gtest.h>

#include "platform/math_expect.h"

namespace airtime {
namespace {

using test::isNear;

TEST(VectorOps, CrossFollowsTheLeftHandedAxes) {
  struct Case {
    Vector3 a, b, cross;
  };
  // Swapping the operands flips the sign, as up with right shows against right with up, and
  // parallel vectors give zero. The inputs are small whole numbers, so the results can be compared
  // exactly.
  const Case cases[] = {
      {Vector3::right(), Vector3::up(), Vector3::forward()},
      {Vector3::up(), Vector3::forward(), Vector3::right()},
      {Vector3::forward(), Vector3::right(), Vector3::up()},
      {Vector3::up(), Vector3::right(), Vector3::back()},
      {{2, 0, 0}, {0, 3, 0}, {0, 0, 6}},
      {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cross(" << c.a << ", " << c.b << ")");
    EXPECT_EQ(cross(c.a, c.b), c.cross);
  }
}

TEST(VectorOps, NormalizedIsUnitLengthOrZeroBelowTheThreshold) {
  struct Case {
    Vector3 v;
    Vector3 normalized;
  };
  // The threshold applies to the length, not to the components: {5e-6, 5e-6, 5e-6} is about 8.7e-6
  // long and so falls below 1e-5.
  const Case cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -1e-3f}, {0, 0, -1}},
      {{0, -2e-5f, 0}, {0, -1, 0}},
      {{1e-5f, 0, 0}, {1, 0, 0}},  // exactly the threshold still has a direction
      {{9.9e-6f, 0, 0}, {0, 0, 0}},
      {{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}},
      {{1e-30f, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "v = " << c.v);
    EXPECT_TRUE(isNear(c.v.normalized(), c.normalized, 1e-6f));
    // Vectors lying flat in z are run again as Vector2, which must keep the same threshold.
    if (c.v.z == 0.0f) {
      Vector2 flat{c.v.x, c.v.y};
      EXPECT_TRUE(isNear(flat.normalized(), Vector2{c.normalized.x, c.normalized.y}, 1e-6f)) << "as Vector2";
    }
  }
}

TEST(VectorOps, AngleIsUnsignedDegreesAndZeroForAZeroVector) {
  struct Case {
    Vector3 from, to;
    float degrees;
    float tol;
  };
  // For the turn of 1e-4 the cosine is 1 - 5e-9, which rounds to 1 in float, so an arccosine of a
  // float dot product would read 0. The tolerances of the two small turns are tightened to match
  // their size.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), 90.0f, 1e-4f},
      {Vector3::forward(), Vector3::back(), 180.0f, 1e-4f},
      {Vector3::forward(), {0, 0, 5}, 0.0f, 1e-4f},
      {{1, 0, 0}, {2, 2, 0}, 45.0f, 1e-4f},
      {{1, 2, 3}, {-2, 1, 0}, 90.0f, 1e-4f},
      // Small turns must not vanish into float rounding.
      {{1, 0, 0}, {1, 1e-4f, 0}, 0.00572957779f, 1e-7f},
      {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572957631f, 1e-6f},
      {{1, 0, 0}, {-1, 1e-3f, 0}, 179.942704f, 1e-4f},
      {Vector3::zero(), Vector3::up(), 0.0f, 0.0f},
      {Vector3::up(), Vector3::zero(), 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle(" << c.from << ", " << c.to << ")");
    EXPECT_TRUE(isNear(angle(c.from, c.to), c.degrees, c.tol));
    EXPECT_TRUE(isNear(angle(c.to, c.from), c.degrees, c.tol)) << "swapped";
  }
}

TEST(VectorOps, SignedAngleIsPositiveForTheTurnAPositiveRotationMakes) {
  struct Case {
    Vector3 from, to, axis;
    float degrees;
  };
  // Reversing the turn or flipping the axis flips the sign. The axis of length 3 shows that its
  // length does not scale the angle: forward to {1, 0, -1} is 90 + 45 = 135.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
      {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
      {Vector3::forward(), Vector3::right(), Vector3::down(), -90.0f},
      {Vector3::forward(), Vector3::down(), Vector3::right(), 90.0f},
      {Vector3::up(), Vector3::left(), Vector3::forward(), 90.0f},
      {Vector3::forward(), {1, 0, -1}, {0, 3, 0}, 135.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "signedAngle(" << c.from << ", " << c.to << ", " << c.axis << ")");
    float got = signedAngle(c.from, c.to, c.axis);
    EXPECT_TRUE(isNear(got, c.degrees, 1e-4f));
    // The sign agrees with angleAxis: turning `from` by the signed angle about the axis lands on `to`.
    EXPECT_TRUE(isNear(angleAxis(got, c.axis) * c.from.normalized(), c.to.normalized(), 1e-5f));
  }
}

TEST(VectorOps, ClampMagnitudeShortensOnlyLongVectors) {
  struct Case {
    Vector3 v;
    float maxLength;
    Vector3 clamped;
  };
  // {3, 4, 0} has length 5, so a limit of 2.5 halves it, while a limit of exactly 5 leaves it as
  // it is. The zero vector has no direction to scale and stays zero.
  const Case cases[] = {
      {{3, 4, 0}, 2.5f, {1.5f, 2, 0}},
      {{3, 4, 0}, 5.0f, {3, 4, 0}},
      {{3, 4, 0}, 10.0f, {3, 4, 0}},
      {{0, -6, 8}, 1.0f, {0, -0.6f, 0.8f}},
      {{0, 0, 0}, 1.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "clampMagnitude(" << c.v << ", " << c.maxLength << ")");
    EXPECT_TRUE(isNear(clampMagnitude(c.v, c.maxLength), c.clamped, 1e-6f));
    // With x at 0, y and z carry the whole length, so the same numbers serve for the Vector2 form.
    if (c.v.x == 0.0f) {
      Vector2 flat{c.v.y, c.v.z};
      EXPECT_TRUE(isNear(clampMagnitude(flat, c.maxLength), Vector2{c.clamped.y, c.clamped.z}, 1e-6f)) << "as Vector2";
    }
  }
}

TEST(VectorOps, ProjectSplitsAVectorAlongAndAcrossAnyLengthNormal) {
  struct Case {
    Vector3 v, normal;
    Vector3 along;  // project(v, normal); projectOnPlane is the rest of v
  };
  // Neither the length nor the sign of the normal matters. For {0, -0.5, 0} the dot product is -1
  // and the squared length 0.25, so the normal is scaled by -4, giving {0, 2, 0}. A zero normal
  // gives no part along it and leaves the whole of v on the plane.
  const Case cases[] = {
      {{1, 2, 3}, {0, 2, 0}, {0, 2, 0}},
      {{1, 2, 3}, {0, -0.5f, 0}, {0, 2, 0}},
      {{2, 0, 0}, {1, 1, 0}, {1, 1, 0}},
      {{0, 0, 4}, {1, 0, 0}, {0, 0, 0}},
      {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "v = " << c.v << ", normal = " << c.normal);
    EXPECT_TRUE(isNear(project(c.v, c.normal), c.along, 1e-6f));
    EXPECT_TRUE(isNear(projectOnPlane(c.v, c.normal), c.v - c.along, 1e-6f));
  }
}

TEST(Blend, VectorAndColourLerpClampT) {
  struct Case {
    float t;
    float clamped;  // the fraction of the way from a to b that lerp gives
  };
  const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t = " << c.t);
    EXPECT_TRUE(isNear(lerp(Vector2{0, 4}, Vector2{8, -4}, c.t), Vector2{8 * c.clamped, 4 - 8 * c.clamped}, 1e-6f));
    EXPECT_TRUE(isNear(lerp(Vector3{1, 2, 3}, Vector3{5, 2, -1}, c.t),
                       Vector3{1 + 4 * c.clamped, 2, 3 - 4 * c.clamped}, 1e-6f));
    // Alpha is blended like the other channels: black starts at 1 and the target has 0, so it
    // falls as t grows.
    EXPECT_TRUE(isNear(lerp(Color::black(), Color{1, 0.5f, 0, 0}, c.t),
                       Color{c.clamped, 0.5f * c.clamped, 0, 1 - c.clamped}, 1e-6f));
    // Uses c.t itself, not the clamped fraction: at t = 3 x goes on past the end at 5, to 1 + 4 *
    // 3 = 13.
    EXPECT_TRUE(isNear(lerpUnclamped(Vector3{1, 2, 3}, Vector3{5, 2, -1}, c.t), Vector3{1 + 4 * c.t, 2, 3 - 4 * c.t},
                       1e-6f))
        << "unclamped";
  }
}

TEST(Blend, VectorMoveTowardsStepsAlongTheLineWithoutOvershooting) {
  struct Case {
    Vector3 current, target;
    float maxDistance;
    Vector3 moved;
  };
  // The target is 5 away, so a step of 2 covers 2 / 5 of the line and gives {1.2, 1.6, 0}. When
  // current and target coincide there is no direction to step along, and the point must stay where
  // it is.
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 2.0f, {1.2f, 1.6f, 0}},
      {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 50.0f, {3, 4, 0}},
      {{1, 1, 1}, {1, 1, 1}, 1.0f, {1, 1, 1}},
      {{1, 1, 1}, {1, 1, -9}, 0.0f, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "moveTowards(" << c.current << ", " << c.target << ", " << c.maxDistance
                                      << ")");
    EXPECT_TRUE(isNear(moveTowards(c.current, c.target, c.maxDistance), c.moved, 1e-6f));
  }
}

}  // namespace
}  // namespace airtime
