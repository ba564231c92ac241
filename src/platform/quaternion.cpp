#include "platform/quaternion.h"

#include <cmath>

namespace airtime {
namespace {

// Rotation matrix element m[row][col] of a quaternion, normalised here; in double because the Euler angles near
// straight up or down come from small elements that float rounding would swamp.
struct RotationMatrix {
  double m[3][3];
  explicit RotationMatrix(Quaternion q) {
    double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    if (n < 1e-15) {
      q = Quaternion::identity();
      n = 1.0;
    }
    double x = q.x / n, y = q.y / n, z = q.z / n, w = q.w / n;
    double xx = x * x, yy = y * y, zz = z * z;
    double xy = x * y, xz = x * z, yz = y * z;
    double wx = w * x, wy = w * y, wz = w * z;
    m[0][0] = 1 - 2 * (yy + zz), m[0][1] = 2 * (xy - wz), m[0][2] = 2 * (xz + wy);
    m[1][0] = 2 * (xy + wz), m[1][1] = 1 - 2 * (xx + zz), m[1][2] = 2 * (yz - wx);
    m[2][0] = 2 * (xz - wy), m[2][1] = 2 * (yz + wx), m[2][2] = 1 - 2 * (xx + yy);
  }
};

// Quaternion of an orthonormal basis given as the matrix's columns.
Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

// Degrees in [0, 360) of an angle in radians.
float wrappedDegrees(double radians) {
  return wrapAngle360(static_cast<float>(radians * (180.0 / 3.14159265358979323846)));
}

// m[1][2] is -sin(pitch) and the other two elements of row 1 carry cos(pitch); atan2 of the two keeps the pitch
// accurate near +-90 degrees, where asin of a sine close to 1 does not.
double cosPitchOf(const RotationMatrix& r) { return std::hypot(r.m[1][0], r.m[1][1]); }
double pitchOf(const RotationMatrix& r, double cosPitch) { return std::atan2(-r.m[1][2], cosPitch); }

// A turn about a unit axis, as angleAxis makes it (normalising a unit axis leaves it as it is).
Quaternion turnAbout(Vector3 unitAxis, float degrees) {
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(half)};
}

}  // namespace

float Quaternion::pitchAngle() const {
  RotationMatrix r(*this);
  return wrappedDegrees(pitchOf(r, cosPitchOf(r)));
}

Vector3 Quaternion::eulerAngles() const {
  RotationMatrix r(*this);
  const auto& m = r.m;
  double cosPitch = cosPitchOf(r);
  double pitch = pitchOf(r, cosPitch);
  double yaw, roll;
  // Within about 0.00006 degrees of straight up or down, yaw and roll turn about the same axis: roll reads as
  // 0 and yaw takes the whole turn, which drops at most about 2 * cosPitch radians. A rotation built as
  // exactly vertical in float lands near cosPitch = 1e-7, below this bound.
  if (cosPitch > 1e-6) {
    yaw = std::atan2(m[0][2], m[2][2]);
    roll = std::atan2(m[1][0], m[1][1]);
  } else {
    yaw = std::atan2(-m[2][0], m[0][0]);
    roll = 0.0;
  }
  return {wrappedDegrees(pitch), wrappedDegrees(yaw), wrappedDegrees(roll)};
}

Quaternion angleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3{}) return Quaternion::identity();
  return turnAbout(n, degrees);
}

Quaternion euler(float pitch, float yaw, float roll) {
  return turnAbout(Vector3::up(), yaw) * turnAbout(Vector3::right(), pitch) * turnAbout(Vector3::forward(), roll);
}

Quaternion fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3{} || b == Vector3{}) return Quaternion::identity();
  // The half-way quaternion (a x b, 1 + a . b), worked in double: for nearly opposite directions both parts
  // are small, and in float they are mostly rounding.
  double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
  double la = std::sqrt(ax * ax + ay * ay + az * az), lb = std::sqrt(bx * bx + by * by + bz * bz);
  ax /= la, ay /= la, az /= la, bx /= lb, by /= lb, bz /= lb;
  double w = 1.0 + (ax * bx + ay * by + az * bz);
  if (w < 1e-12) {
    // Opposite directions (to within 1e-6 radians): half a turn about any axis at right angles to both.
    Vector3 axis = cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  double x = ay * bz - az * by, y = az * bx - ax * bz, z = ax * by - ay * bx;
  double n = std::sqrt(x * x + y * y + z * z + w * w);
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
          static_cast<float>(w / n)};
}

Quaternion look(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3{}) return Quaternion::identity();
  // With up normalised, "parallel" means within about 1e-5 radians whatever up's length.
  Vector3 right = cross(up.normalized(), f);
  if (right.magnitude() < kNormalizeEpsilon) return fromToRotation(Vector3::forward(), f);
  // For an up close to the line of f the cross product is partly rounding that leans along f; take that out
  // so the basis is square and its forward axis is f.
  right = right.normalized();
  right = (right - f * dot(right, f)).normalized();
  return fromBasis(right, cross(f, right), f);
}

Quaternion lerp(Quaternion a, Quaternion b, float t) {
  t = clamp01(t);
  float s = dot(a, b) < 0.0f ? -1.0f : 1.0f;  // the shorter way round
  return Quaternion{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                    a.w + (s * b.w - a.w) * t}
      .normalized();
}

Quaternion slerp(Quaternion a, Quaternion b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(clamp(d, -1.0f, 1.0f));
  float wa = std::sin((1.0f - t) * theta) / std::sin(theta);
  float wb = std::sin(t * theta) / std::sin(theta);
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float angle(Quaternion a, Quaternion b) {
  // Half the angle is atan2 of the turn-between's vector part and |w|; acos(|w|) would read every turn below
  // about 0.04 degrees as 0.
  Quaternion d = a.normalized().inverse() * b.normalized();
  return 2.0f * std::atan2(Vector3{d.x, d.y, d.z}.magnitude(), std::fabs(d.w)) * kRad2Deg;
}

}  // namespace airtime
