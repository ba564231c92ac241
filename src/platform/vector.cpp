#include "platform/vector.h"

namespace airtime {

float angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(clamp(dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float unsignedAngle = angle(from, to);
  return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace airtime
