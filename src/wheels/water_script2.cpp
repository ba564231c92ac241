/*
 * Answers the base water's two questions, whether a collider is a friction capsule and which
 * vehicle to lift, by component lookups on the node.
 */
#include "wheels/water_script2.h"

#include "platform/physics.h"
#include "vehicle/vehicle_parent2.h"
#include "wheels/wheel_enhance2.h"

namespace airtime {

bool WaterScript2::isFrictionCapsule(const Collider& collider) const {
  return collider.node().getComponent<WheelEnhance2>() != nullptr;
}

VehicleParent* WaterScript2::liftedVehicle(const RigidBody& body) const {
  return body.node().getComponent<VehicleParent2>();
}

}  // namespace airtime
