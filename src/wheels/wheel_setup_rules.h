// The wheel set-up's rules as plain functions: tyre and rim sizes against the wheel, the capsule friction
// factor from the tyre width, and the camber that caster gives a steered wheel.
#pragma once

namespace airtime {

// Half-widths are kept 0.01 inside the radius they belong to (the tyre's or the rim's).
float fitHalfWidth(float halfWidth, float radius);
// 1 at a tyre half-width of 0.15; wider tyres grip a little more.
float wideFriction(float width);
float casterCamber(float caster, float steerAngle);

}  // namespace airtime
