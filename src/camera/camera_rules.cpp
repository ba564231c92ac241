#include "camera/camera_rules.h"

#include <algorithm>
#include <cmath>

namespace airtime {

Vector2 lookStick(Vector2 raw) { return raw.normalized() * clamp(raw.magnitude(), 0.0f, 1.0f); }

float normalModeYaw(Vector2 stick) {
  float reach = std::fabs(stick.y) * 90.0f * -0.5f + 90.0f;
  return stick.y >= 0.0f ? stick.x * reach : 180.0f - stick.x * reach;
}

float followBlend(float rate) { return std::max(0.1f, std::min(1.0f, rate)); }

float inCarBlend(float fixedDelta, float timeScale) {
  // Slow motion shortens the step and fixedDelta with it; dividing by the scale keeps the turn per step.
  return fixedDelta * 0.1f / std::max(0.0001f, timeScale) * std::ceil(timeScale);
}

}  // namespace airtime
