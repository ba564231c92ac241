// Tolerance checks for the math tests. Each returns an AssertionResult that names both values on failure, so
// use them as EXPECT_TRUE(isNear(actual, expected, tol)); expectNear and expectRect expect each coordinate.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/gui.h"
#include "platform/math.h"

namespace airtime {

inline std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << ')';
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "(r " << c.r << ", g " << c.g << ", b " << c.b << ", a " << c.a << ')';
}

namespace test {

template <typename T>
::testing::AssertionResult nearResult(bool ok, const T& actual, const T& expected, double tol) {
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", want " << expected << " (tolerance " << tol << ')';
}

inline ::testing::AssertionResult isNear(float actual, float expected, float tol) {
  return nearResult(std::fabs(actual - expected) <= tol, actual, expected, tol);
}

inline ::testing::AssertionResult isNear(Vector2 actual, Vector2 expected, float tol) {
  bool ok = std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol;
  return nearResult(ok, actual, expected, tol);
}

inline ::testing::AssertionResult isNear(Vector3 actual, Vector3 expected, float tol) {
  bool ok = std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
            std::fabs(actual.z - expected.z) <= tol;
  return nearResult(ok, actual, expected, tol);
}

inline ::testing::AssertionResult isNear(Color actual, Color expected, float tol) {
  bool ok = std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
            std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol;
  return nearResult(ok, actual, expected, tol);
}

// Two angles in degrees compared round the circle, so 359.9999 and 0 are 0.0001 apart.
inline ::testing::AssertionResult isNearAngle(float actual, float expected, float tolDegrees) {
  double gap = std::fmod(std::fabs(double(actual) - double(expected)), 360.0);
  return nearResult(std::min(gap, 360.0 - gap) <= tolDegrees, actual, expected, tolDegrees);
}

// Angle in degrees of the turn between two rotations, worked out in double from the components alone so that
// it does not lean on the quaternion code under test. q and -q are the same rotation.
inline double rotationGapDegrees(Quaternion a, Quaternion b) {
  double na = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
  double nb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
  double ax = a.x / na, ay = a.y / na, az = a.z / na, aw = a.w / na;
  double bx = b.x / nb, by = b.y / nb, bz = b.z / nb, bw = b.w / nb;
  // conjugate(a) * b
  double x = aw * bx - ax * bw - ay * bz + az * by;
  double y = aw * by - ay * bw - az * bx + ax * bz;
  double z = aw * bz - az * bw - ax * by + ay * bx;
  double w = aw * bw + ax * bx + ay * by + az * bz;
  return 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 180.0 / 3.14159265358979323846;
}

inline ::testing::AssertionResult isSameRotation(Quaternion actual, Quaternion expected, double tolDegrees) {
  double gap = rotationGapDegrees(actual, expected);
  if (gap <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", want " << expected << ": " << gap
                                       << " degrees apart (tolerance " << tolDegrees << ')';
}

// Coordinate by coordinate, each its own EXPECT_NEAR, so a failure names the coordinate that is off.
inline void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectRect(const Rect& actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace test
}  // namespace airtime
