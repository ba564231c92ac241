// Quaternions: which way a positive angle turns, composition order, Euler angles, look and the blends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/math_expect.h"

namespace airtime {
namespace {

using test::isNear;
using test::isSameRotation;

// The angle goes to angleAxis as given, so yawBy(270) and yawBy(-90) name the same rotation,
// though the quaternions behind them may differ in sign.
Quaternion yawBy(float degrees) { return angleAxis(degrees, Vector3::up()); }

// A positive angle turns clockwise as seen from the axis's tip looking back at the origin (the left-hand rule):
// about up, forward turns to right; about right, forward turns to down; about forward, up turns to left.
TEST(Rotation, AngleAxisTurnsByTheLeftHandRule) {
  struct Case {
    float degrees;
    Vector3 axis, v, turned;
  };
  // The axes need not be unit length: the cases of length 7 and 0.001 must turn exactly as up
  // does. 450 is 360 + 90, so it lands where 90 does. A third of a turn about {1, 1, 1} cycles the
  // axes, right to up to forward.
  const Case cases[] = {
      {90, Vector3::up(), Vector3::forward(), Vector3::right()},
      {90, Vector3::up(), Vector3::right(), Vector3::back()},
      {-90, Vector3::up(), Vector3::forward(), Vector3::left()},
      {90, Vector3::right(), Vector3::forward(), Vector3::down()},
      {90, Vector3::right(), Vector3::up(), Vector3::forward()},
      {90, Vector3::forward(), Vector3::up(), Vector3::left()},
      {90, Vector3::forward(), Vector3::right(), Vector3::up()},
      {180, Vector3::up(), Vector3::forward(), Vector3::back()},
      {450, Vector3::up(), Vector3::forward(), Vector3::right()},
      {120, {1, 1, 1}, Vector3::right(), Vector3::up()},
      {120, {1, 1, 1}, Vector3::up(), Vector3::forward()},
      {90, {0, 7, 0}, Vector3::forward(), Vector3::right()},     // long axis
      {90, {0, 1e-3f, 0}, Vector3::forward(), Vector3::right()},  // short axis
      {90, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},                     // no axis: no turn
      {0, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees about " << c.axis << " applied to " << c.v);
    EXPECT_TRUE(isNear(angleAxis(c.degrees, c.axis) * c.v, c.turned, 1e-5f));
  }
  // Exact on purpose: without an axis the result has to be the identity itself, not a quaternion
  // that merely leaves vectors nearly in place.
  EXPECT_EQ(angleAxis(90, Vector3::zero()), Quaternion::identity());
}

TEST(Rotation, ProductAppliesTheRightOperandFirstAndInverseUndoesIt) {
  Quaternion yaw = yawBy(90), pitch = angleAxis(90, Vector3::right());
  // Pitch acts first and takes forward to down, which the yaw about up leaves alone. In the other
  // order below, yaw takes forward to right, which the pitch about right leaves alone.
  EXPECT_TRUE(isNear((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-5f));
  EXPECT_TRUE(isNear((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-5f));

  // Over arbitrary rotations, composing then applying equals applying one after the other, and the inverse
  // (also of an unnormalised quaternion) undoes the turn.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    // C++ does not fix the order in which function arguments are evaluated, so which draw becomes
    // the angle can differ between compilers. The properties checked here hold for whatever
    // rotation comes out.
    Quaternion a = angleAxis(360 * any(rng), {any(rng), any(rng), any(rng)});
    Quaternion b = angleAxis(360 * any(rng), {any(rng), any(rng), any(rng)});
    Vector3 v{any(rng), any(rng), any(rng)};
    SCOPED_TRACE(::testing::Message() << "a = " << a << ", b = " << b << ", v = " << v);
    EXPECT_TRUE(isNear((a * b) * v, a * (b * v), 1e-5f));
    EXPECT_TRUE(isNear(a.inverse() * (a * v), v, 1e-5f));
    // Scaled by 3, the quaternion has a squared length of 9. Its inverse must divide by that: the
    // conjugate alone would make the product's w 9 instead of 1.
    Quaternion scaled{a.x * 3, a.y * 3, a.z * 3, a.w * 3};
    Quaternion undone = scaled * scaled.inverse();
    EXPECT_TRUE(isNear(Vector3{undone.x, undone.y, undone.z}, Vector3::zero(), 1e-6f));
    EXPECT_NEAR(undone.w, 1.0f, 1e-6f);
  }
}

TEST(Rotation, AngleBetweenRotationsTakesTheShorterWay) {
  struct Case {
    Quaternion a, b;
    float degrees;
    float tol;
  };
  Quaternion q = angleAxis(30, {1, 2, 3});
  // A yaw of 270 is 90 the other way round. Negating or doubling all four components leaves the
  // rotation the same, so the angle is 0. The last two cases guard small angles: for 0.002 degrees
  // the cosine of the half angle differs from 1 by about 1.5e-10, which a float cannot hold, so an
  // arccosine of a float dot product would read 0.
  const Case cases[] = {
      {Quaternion::identity(), yawBy(90), 90, 1e-4f},
      {Quaternion::identity(), yawBy(270), 90, 1e-4f},
      {Quaternion::identity(), angleAxis(180, Vector3::right()), 180, 1e-4f},
      {q, {-q.x, -q.y, -q.z, -q.w}, 0, 1e-4f},
      {q, {2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w}, 0, 1e-4f},
      {yawBy(10), yawBy(10.01f), 0.01f, 1e-4f},
      {q, q * angleAxis(0.002f, Vector3::forward()), 0.002f, 1e-4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle(" << c.a << ", " << c.b << ")");
    EXPECT_TRUE(isNear(angle(c.a, c.b), c.degrees, c.tol));
  }
}

TEST(Rotation, FromToRotationIsTheShortestTurnOntoTheTarget) {
  struct Case {
    Vector3 from, to;
  };
  // Only 0.05 degrees short of opposite, where the cross product that could supply the axis is
  // nearly zero and its direction is easily lost to rounding.
  const float nearlyHalf = 179.95f * kDeg2Rad;
  // Exactly opposite vectors have no single shortest turn: a half turn about any axis at right
  // angles to them will do. That is why the checks below look at where the vector lands and how
  // far it turned, and not at the quaternion's components.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right()},
      {{1, 2, 3}, {-3, 0.5f, 2}},
      {{0, 0, 2}, {0, 0, 5}},
      {Vector3::forward(), Vector3::back()},
      {Vector3::right(), Vector3::left()},
      {Vector3::up(), {0, -3, 0}},
      {Vector3::forward(), {std::sin(nearlyHalf), 0, std::cos(nearlyHalf)}},
      {{1, 2, 3}, {-1.001f, -2, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fromToRotation(" << c.from << ", " << c.to << ")");
    Quaternion q = fromToRotation(c.from, c.to);
    // Compared as unit vectors because a rotation keeps length: {0, 0, 2} can be turned towards
    // {0, 0, 5} but never onto it.
    EXPECT_TRUE(isNear(q * c.from.normalized(), c.to.normalized(), 1e-5f));
    // Landing on the target is not enough, since an extra spin about the target would land there
    // too. The gap from the identity is the size of the whole turn, and it must equal the angle
    // between the two vectors.
    EXPECT_NEAR(test::rotationGapDegrees(q, Quaternion::identity()), angle(c.from, c.to), 1e-3) << "not the shortest";
  }
  EXPECT_EQ(fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
  EXPECT_EQ(fromToRotation(Vector3::up(), Vector3::zero()), Quaternion::identity());
}

TEST(Rotation, LookPointsForwardAlongTheDirectionWithUpAsNearAsItCan) {
  struct Case {
    Vector3 direction, up;
    Vector3 wantUp;  // zero when any up at right angles to the direction will do
  };
  const float half = 0.5f * kDeg2Rad;
  // The wanted up is the given up with its part along the direction removed, then normalised. For
  // {1, 1, 0} and up, that is {0, 1, 0} - 0.5 * {1, 1, 0} = {-0.5, 0.5, 0}, or {-0.707, 0.707, 0}
  // at unit length.
  const Case cases[] = {
      {Vector3::forward(), Vector3::up(), Vector3::up()},
      {Vector3::right(), Vector3::up(), Vector3::up()},
      {{0, 0, -5}, Vector3::up(), Vector3::up()},
      {{1, 0, 1}, Vector3::up(), Vector3::up()},
      {Vector3::forward(), {0, 1, 1}, Vector3::up()},
      {Vector3::forward(), {3, 0, 0}, Vector3::right()},
      {Vector3::down(), Vector3::forward(), Vector3::forward()},
      {{1, 1, 0}, Vector3::up(), {-0.70710678f, 0.70710678f, 0}},
      // An up half a degree off the direction still sets the roll, whatever its length.
      {Vector3::forward(), {std::sin(half), 0, std::cos(half)}, Vector3::right()},
      {Vector3::forward(), Vector3{std::sin(half), 0, std::cos(half)} * 1e-3f, Vector3::right()},
      // Up along the direction, or all but along it: the direction still wins.
      {Vector3::up(), Vector3::up(), Vector3::zero()},
      {Vector3::up(), Vector3::down() * 4, Vector3::zero()},
      {{1.15237534f, 1.1338073f, -1.45060265f}, {-1.99936211f, -1.96714509f, 2.51680017f}, Vector3::zero()},
      {{0.3f, -0.4f, 0.8f}, {0.3f, -0.4f, 0.8000001f}, Vector3::zero()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "look(" << c.direction << ", " << c.up << ")");
    Quaternion q = look(c.direction, c.up);
    EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-6f);
    EXPECT_TRUE(isNear(q * Vector3::forward(), c.direction.normalized(), 1e-5f));
    // With up along the direction the roll is free, so just the unit length and the forward
    // direction are checked for those cases.
    if (c.wantUp != Vector3::zero()) {
      EXPECT_TRUE(isNear(q * Vector3::up(), c.wantUp, 1e-5f));
    }
  }
  EXPECT_EQ(look(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(EulerAngles, RollAppliesFirstThenPitchThenYaw) {
  struct Case {
    float pitch, yaw, roll;
    Vector3 v, turned;
  };
  // The case with all three angles at 90 follows the whole order: roll takes right to up, pitch
  // takes up to forward, and yaw takes forward back to right.
  const Case cases[] = {
      {0, 90, 0, Vector3::forward(), Vector3::right()},
      {90, 0, 0, Vector3::forward(), Vector3::down()},
      {-90, 0, 0, Vector3::forward(), Vector3::up()},
      {0, 0, 90, Vector3::up(), Vector3::left()},
      {90, 90, 0, Vector3::forward(), Vector3::down()},  // yaw first would give right
      {0, 90, 90, Vector3::up(), Vector3::forward()},    // yaw first would give left
      {90, 0, 90, Vector3::up(), Vector3::left()},       // pitch first would give forward
      {90, 90, 90, Vector3::right(), Vector3::right()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "euler(" << c.pitch << ", " << c.yaw << ", " << c.roll << ") * " << c.v);
    EXPECT_TRUE(isNear(euler(c.pitch, c.yaw, c.roll) * c.v, c.turned, 1e-5f));
    // The vector form holds pitch in x, yaw in y and roll in z, and must match the three-float
    // form exactly, not just closely.
    EXPECT_EQ(euler(Vector3{c.pitch, c.yaw, c.roll}), euler(c.pitch, c.yaw, c.roll));
  }
}

TEST(EulerAngles, ReadBackEachAngleInZeroTo360) {
  struct Case {
    Vector3 angles, readBack;
  };
  // A pitch of 120 goes past straight down, so it reads back as 180 - 120 = 60 with yaw and roll
  // each turned by half a circle. At a pitch of 90 just yaw minus roll can be told, 10 - 30 = -20,
  // read as 340; at -90 it is their sum, 10 + 30 = 40.
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 810, -720}, {0, 90, 0}},
      {{120, 0, 0}, {60, 180, 180}},  // pitch reads within -90..90
      {{0, 0, -0.0001f}, {0, 0, 359.9999f}},
      {{-1e-6f, -1e-6f, -1e-6f}, {0, 0, 0}},
      // Straight up or down, yaw and roll turn about the same axis and roll reads as 0.
      {{90, 10, 0}, {90, 10, 0}},
      {{90, 10, 30}, {90, 340, 0}},
      {{-90, 10, 30}, {270, 40, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "euler" << c.angles);
    Vector3 got = euler(c.angles).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(::testing::Message() << "component " << i << " of " << got);
      // The range is checked apart from the value because the comparison below goes round the
      // circle, where 360 and 0 count as the same angle.
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
      EXPECT_TRUE(test::isNearAngle(got[i], c.readBack[i], 1e-3f));
    }
  }
}

TEST(EulerAngles, ReadBackRebuildsTheSameRotationIncludingStraightUpAndDown) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
  std::normal_distribution<float> gauss;
  std::vector<Quaternion> rotations;
  for (int i = 0; i < 20000; ++i) {  // uniformly spread rotations
    // Four independent normal draws have no preferred direction, so normalising them spreads the
    // rotations evenly. Evenly distributed components would crowd towards the corners of their
    // cube.
    Quaternion q{gauss(rng), gauss(rng), gauss(rng), gauss(rng)};
    rotations.push_back(q.normalized());
  }
  // Degrees to either side of straight up and down, closing in on the pole, where yaw and roll
  // become hard to tell apart. Two poles, ten offsets, 500 rounds and two sides add 20000
  // rotations to the 20000 above.
  const float offsets[] = {0.0f, 1e-5f, 1e-4f, 1e-3f, 0.01f, 0.03f, 0.06f, 0.1f, 0.5f, 1.0f};
  for (float pole : {90.0f, -90.0f}) {
    for (float offset : offsets) {
      for (int i = 0; i < 500; ++i) {
        rotations.push_back(euler(pole + offset, anyAngle(rng), anyAngle(rng)));
        rotations.push_back(euler(pole - offset, anyAngle(rng), anyAngle(rng)));
      }
    }
  }

  double worstGap = 0.0;
  Quaternion worst;
  int outOfRange = 0;
  for (Quaternion q : rotations) {
    Vector3 angles = q.eulerAngles();
    // Written as the negation of being in range so that a NaN, which fails both comparisons, is
    // counted as well.
    for (int i = 0; i < 3; ++i) outOfRange += !(angles[i] >= 0.0f && angles[i] < 360.0f);
    double gap = test::rotationGapDegrees(euler(angles), q);
    // The comma joins both assignments under the one if, which keeps the worst gap and the
    // rotation behind it together for the failure message.
    if (gap > worstGap) worstGap = gap, worst = q;
  }
  EXPECT_EQ(outOfRange, 0);
  EXPECT_LE(worstGap, 1e-3) << "worst for " << worst << ", read as " << worst.eulerAngles();
}

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The shortcuts agree with the general forms to the bit (recorded routes depend on it): pitchAngle with
// eulerAngles().x, euler with its three turns about the axes made by angleAxis, on rotations of every kind,
// straight up and down among them.
TEST(EulerAngles, ShortcutsGiveTheGeneralFormsToTheBit) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
  std::normal_distribution<float> gauss;
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    // One pitch in four lies within a few thousandths of a degree of a pole, up to the spread of
    // the normal draw: +90 when i is a multiple of 8, -90 for the other multiples of 4.
    float pitch = i % 4 == 0 ? (i % 8 == 0 ? 90.0f : -90.0f) + gauss(rng) * 1e-3f : anyAngle(rng);
    // A roll of minus zero shows up a shortcut that loses the sign of a zero. It falls on
    // multiples of 16, so it meets a pitch near +90.
    float yaw = anyAngle(rng), roll = i % 16 == 0 ? -0.0f : anyAngle(rng);
    Quaternion built = euler(pitch, yaw, roll);
    // The grouping matters as well as the order: float products grouped differently can differ in
    // their last bits.
    Quaternion general = angleAxis(yaw, Vector3::up()) * angleAxis(pitch, Vector3::right()) *
                         angleAxis(roll, Vector3::forward());
    // ASSERT ends the test at the first mismatch, where EXPECT could print thousands of them.
    ASSERT_TRUE(sameBits(built.x, general.x) && sameBits(built.y, general.y) && sameBits(built.z, general.z) &&
                sameBits(built.w, general.w))
        << pitch << " " << yaw << " " << roll;
    Quaternion any = Quaternion{gauss(rng), gauss(rng), gauss(rng), gauss(rng)}.normalized();
    for (Quaternion q : {built, any}) {
      ASSERT_TRUE(sameBits(q.pitchAngle(), q.eulerAngles().x)) << q;
      ++checked;
    }
  }
  // Two rotations in each of 20000 rounds; a lower count would mean that part of the loop had been
  // skipped.
  EXPECT_EQ(checked, 40000);
}

using QuaternionBlend = Quaternion (*)(Quaternion, Quaternion, float);

TEST(Blend, QuaternionLerpAndSlerpClampTAndTakeTheShorterWay) {
  struct Blender {
    const char* name;
    QuaternionBlend blend;
  };
  // The casts pick the overloads that take quaternions; lerp also exists for floats, vectors and
  // colours.
  const Blender blenders[] = {{"lerp", static_cast<QuaternionBlend>(&lerp)},
                              {"slerp", static_cast<QuaternionBlend>(&slerp)}};
  struct Case {
    Quaternion a, b;
    float t;
    Quaternion want;
  };
  Quaternion q = yawBy(120);
  Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  // One table serves both blends because halfway they agree by symmetry, and at the ends they
  // return the ends. From -170 to 170 the short way is 20 degrees across the back, so the middle
  // is 180 and not 0.
  const Case cases[] = {
      {Quaternion::identity(), q, -1.0f, Quaternion::identity()},
      {Quaternion::identity(), q, 0.0f, Quaternion::identity()},
      {Quaternion::identity(), q, 0.5f, yawBy(60)},
      {Quaternion::identity(), q, 1.0f, q},
      {Quaternion::identity(), q, 2.0f, q},
      {Quaternion::identity(), negated, 0.5f, yawBy(60)},  // -q is the same rotation
      {Quaternion::identity(), yawBy(270), 0.5f, yawBy(-45)},
      {yawBy(-170), yawBy(170), 0.5f, yawBy(180)},
      {yawBy(10), yawBy(10.5f), 0.5f, yawBy(10.25f)},
  };
  for (const Blender& blender : blenders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << blender.name << "(" << c.a << ", " << c.b << ", " << c.t << ")");
      Quaternion got = blender.blend(c.a, c.b, c.t);
      // A straight blend falls inside the unit sphere: halfway to a yaw of 120 its length is
      // cos(30 degrees), about 0.87, until it is normalised.
      EXPECT_NEAR(std::sqrt(dot(got, got)), 1.0f, 1e-6f);
      EXPECT_TRUE(isSameRotation(got, c.want, 1e-3));
    }
  }
}

TEST(Blend, SlerpTurnsAtAConstantRateAndLerpDoesNot) {
  Quaternion end = yawBy(150);
  // 0.5 is left out because lerp and slerp meet there, and the last check wants them more than a
  // degree apart. At 0.25 slerp has turned 37.5 degrees and lerp about 33.
  for (float t : {0.1f, 0.25f, 0.75f, 0.9f}) {
    SCOPED_TRACE(::testing::Message() << "t = " << t);
    EXPECT_TRUE(isSameRotation(slerp(Quaternion::identity(), end, t), yawBy(150 * t), 1e-3));
    // lerp is a normalised straight blend: it keeps to the same turn but lags or leads the constant rate.
    Quaternion l = lerp(Quaternion::identity(), end, t);
    // Turning forward about up keeps it level, so any height would mean that lerp had left the
    // axis.
    EXPECT_NEAR((l * Vector3::forward()).y, 0.0f, 1e-6f);
    EXPECT_GT(test::rotationGapDegrees(l, yawBy(150 * t)), 1.0);
  }
}

}  // namespace
}  // namespace airtime
