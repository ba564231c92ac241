// The tyre's force against slip. The first piece is the parabola from the origin with its vertex at the
// extremum: it starts with slope 2 × extremumValue / extremumSlip, so small slips push in proportion, and levels
// off at the extremum. The second is a smoothstep (a cubic Hermite piece with zero slope at both ends) from the
// extremum to the asymptote. A curve whose asymptote does not lie beyond its extremum steps straight to the
// asymptote's value.
#include <algorithm>
#include <cmath>

#include "platform/wheel_collider.h"

namespace airtime {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  float value = asymptoteValue;
  if (s < extremumSlip) {
    float t = s / extremumSlip;
    value = extremumValue * t * (2.0f - t);
  } else if (s < asymptoteSlip) {
    float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
  }
  return value * stiffness;
}

}  // namespace airtime
