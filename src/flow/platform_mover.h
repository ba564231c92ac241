// Carries a kinematic platform to and fro along a straight line, easing in and out at both ends; what rides
// on it moves with it.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace airtime {

class PlatformMover : public Component {
 public:
  Vector3 travel{0, 0, 10};  // from the start to the far end, world axes
  float period = 8.0f;       // seconds of game time for there and back

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onPhysicsStep() override;

  // Where the platform is after `seconds`: the start at 0, the far end at half the period.
  Vector3 positionAt(float seconds) const;

 private:
  Vector3 start_;
  float elapsed_ = 0.0f;
};

}  // namespace airtime
