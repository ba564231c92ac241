// Unit quaternions for rotations. Conventions: left-handed axes (x right, y up, z forward); a positive angle
// about an axis turns clockwise as seen from the axis's tip looking back at the origin, the left-hand rule
// (+90 about up turns forward into right, about right turns forward into down, about forward turns up into
// left); Euler angles are (pitch about x, yaw about y, roll about z), applied roll first, then pitch, then yaw.
#pragma once

#include "platform/vector.h"

namespace airtime {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // Composition: (a * b) rotates by b first, then by a. These four are inline: poses are composed and applied
  // hundreds of times a physics step.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const {
    // v + 2w(q × v) + 2 q × (q × v), with q the vector part.
    Vector3 q{x, y, z};
    Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }

  Quaternion inverse() const;
  Quaternion normalized() const;
  // Euler angles (pitch, yaw, roll) in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  // eulerAngles().x alone, without working out the other two.
  float pitchAngle() const;

  constexpr bool operator==(const Quaternion&) const = default;
};

inline float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

inline Quaternion Quaternion::inverse() const {
  float n = dot(*this, *this);
  if (n < 1e-30f) return identity();
  return {-x / n, -y / n, -z / n, w / n};
}

inline Quaternion Quaternion::normalized() const {
  float n = std::sqrt(dot(*this, *this));
  if (n < 1e-15f) return identity();
  return {x / n, y / n, z / n, w / n};
}

// Rotation by Euler angles in degrees: roll z first, then pitch x, then yaw y.
Quaternion euler(float pitch, float yaw, float roll);
inline Quaternion euler(Vector3 angles) { return euler(angles.x, angles.y, angles.z); }
// Rotation of `degrees` about `axis` (any length; identity for a zero axis).
Quaternion angleAxis(float degrees, Vector3 axis);
// The rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible. Identity
// for a zero forward; when up is parallel to forward, the shortest turn from world forward is used.
Quaternion look(Vector3 forward, Vector3 up = Vector3::up());
// The shortest rotation that turns direction `from` into direction `to`.
Quaternion fromToRotation(Vector3 from, Vector3 to);
// Normalised linear blend with t clamped to 0..1, taking the shorter way round.
Quaternion lerp(Quaternion a, Quaternion b, float t);
// Spherical blend with t clamped to 0..1, taking the shorter way round.
Quaternion slerp(Quaternion a, Quaternion b, float t);
// Angle in degrees of the rotation that turns a into b, 0..180.
float angle(Quaternion a, Quaternion b);

}  // namespace airtime
