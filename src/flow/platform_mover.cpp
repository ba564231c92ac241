#include "flow/platform_mover.h"

#include <cmath>
#include <numbers>

#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

void PlatformMover::visitFields(FieldVisitor& f) {
  field(f, "travel", travel);
  field(f, "period", period);
}

void PlatformMover::onStart() { start_ = node().position(); }

void PlatformMover::onPhysicsStep() {
  // A kinematic body on this node follows the node smoothly through the step.
  elapsed_ += world().time().deltaTime();
  node().setPosition(positionAt(elapsed_));
}

Vector3 PlatformMover::positionAt(float seconds) const {
  if (period <= 0.0f) return start_;
  float phase = 2.0f * std::numbers::pi_v<float> * seconds / period;
  return start_ + travel * (0.5f - 0.5f * std::cos(phase));
}

}  // namespace airtime
