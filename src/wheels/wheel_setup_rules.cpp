/*
 * Plain formulas: half-width 0.35 gives friction factor 1.02, and caster 5 at steering angle 30
 * gives camber 1.5.
 */
#include "wheels/wheel_setup_rules.h"

#include <algorithm>

namespace airtime {

float fitHalfWidth(float halfWidth, float radius) { return std::min(halfWidth, radius - 0.01f); }

float wideFriction(float width) { return (width - 0.15f) * 0.1f + 1.0f; }

float casterCamber(float caster, float steerAngle) { return caster * steerAngle * 0.01f; }

}  // namespace airtime
