#include "platform/vector.h"

namespace airtime {

float angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // atan2 of the sine and cosine parts keeps small angles that acos of a cosine rounded to 1 would lose.
  return std::atan2(cross(from, to).magnitude(), dot(from, to)) * kRad2Deg;
}

float signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float unsignedAngle = angle(from, to);
  return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace airtime
