/*
 * Pushes a body in the water at the centre of the collider passed in. Up to three forces add up: a
 * drag against its motion, the push of the current, and a lift for vehicles.
 */
#include "wheels/water_script.h"

#include "platform/physics.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/wheel_enhance.h"

namespace airtime {

void WaterScript::visitFields(FieldVisitor& f) {
  field(f, "flow", flow);
  field(f, "ignoreWheelColliders", ignoreWheelColliders);
  field(f, "forceFactor", forceFactor);
}

void WaterScript::push(Collider& collider) {
  // Set again on every push, so a visited value does not last. Skipping wheel parts goes with
  // triple force on the remaining colliders.
  forceFactor = ignoreWheelColliders ? 3.0f : 1.0f;
  RigidBody* body = collider.attachedRigidBody();
  if (!body) return;
  bool wheelPart = dynamic_cast<WheelCollider*>(&collider) || isFrictionCapsule(collider);
  if (ignoreWheelColliders && wheelPart) return;

  Vector3 at = collider.bounds().center();
  Vector3 velocity = body->pointVelocity(at);
  // 1 moving with the current, -1 against it.
  float along = dot(flow.normalized(), velocity.normalized());
  // The drag factor is 0 when moving with the current, 0.1 across it and 0.2 against it, before
  // forceFactor.
  body->addForceAtPosition(-velocity * (0.1f - along * 0.1f) * forceFactor, at, ForceMode::Acceleration);
  // A body already as fast as the current and going its way is not pushed further.
  if (velocity.sqrMagnitude() < flow.sqrMagnitude() || along < 0.9f)
    body->addForceAtPosition(flow * 100.0f * forceFactor, at, ForceMode::Force);
  // Water flowing down (a waterfall) lifts nothing.
  VehicleParent* vehicle = liftedVehicle(*body);
  if (vehicle && flow.y >= 0.0f) {
    // At density 0.5 and forceFactor 1 the lift is 0.2 * 1.5 = 0.3 of gravity; from density 2
    // upwards it is zero.
    Vector3 lift = -world().physics().gravity() * 0.2f * clamp(2.0f - vehicle->density, 0.0f, 2.0f) * forceFactor;
    body->addForceAtPosition(lift, at, ForceMode::Acceleration);
  }
}

bool WaterScript::isFrictionCapsule(const Collider& collider) const {
  return collider.node().getComponent<WheelEnhance>() != nullptr;
}

VehicleParent* WaterScript::liftedVehicle(const RigidBody& body) const { return body.node().getComponent<VehicleParent>(); }

}  // namespace airtime
