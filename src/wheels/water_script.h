// A body of water: a trigger volume (on layer 4, where vehicles notice water) that slows down every rigid
// body inside it, pushes it with the current and lifts vehicles by their density. Each collider inside is
// pushed at the centre of its bounds, so a body partly in the water also turns.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace airtime {

class RigidBody;
class VehicleParent;

class WaterScript : public Component {
 public:
  Vector3 flow;  // the current, world axes; its length is its strength
  // Leaves wheel colliders and friction capsules alone and pushes everything else three times as hard.
  bool ignoreWheelColliders = false;
  float forceFactor = 1.0f;  // set on every push from ignoreWheelColliders

  void visitFields(FieldVisitor& f) override;

  void onTriggerStay(Collider& other) override { push(other); }
  // Drag, current and lift for one collider in the water, this physics step.
  void push(Collider& collider);

 protected:
  // --- Variation points for the water of the second vehicle family ---
  // Whether the collider is a wheel's friction capsule.
  virtual bool isFrictionCapsule(const Collider& collider) const;
  // The vehicle the water lifts by its density, if the body is one.
  virtual VehicleParent* liftedVehicle(const RigidBody& body) const;
};

}  // namespace airtime
