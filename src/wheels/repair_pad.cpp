#include "wheels/repair_pad.h"

#include "platform/physics.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

void RepairPad::onTriggerEnter(Collider& other) {
  // Any collider of the vehicle may enter first; mending an intact tyre does nothing.
  RigidBody* body = other.attachedRigidBody();
  VehicleParent* vehicle = body ? body->node().getComponent<VehicleParent>() : nullptr;
  if (!vehicle) return;
  for (const Ref<Node>& wheel : vehicle->wheels) {
    CarWheelColScript* roles = wheel ? wheel->getComponent<CarWheelColScript>() : nullptr;
    CarWheelScript* visual = roles && roles->visualWheel ? roles->visualWheel->getComponent<CarWheelScript>() : nullptr;
    if (visual) visual->FixTire();
  }
}

}  // namespace airtime
