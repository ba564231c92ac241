// A checkpoint of a level: the first vehicle to drive into its trigger volume moves the level's control hub's
// spawn point here, so that a respawn or a fall out of the world returns the vehicle to the last checkpoint it
// passed instead of the start. The vehicle comes back `spawnOffset` from the trigger (in the trigger's own axes),
// facing the trigger's forward axis, the way through the gate.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace airtime {

class Checkpoint : public Component {
 public:
  Vector3 spawnOffset{0, -2, 0};

  void visitFields(FieldVisitor& f) override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace airtime
