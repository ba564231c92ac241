/*
 * Finds the wheel's components on the parent node at creation, receives the vehicle later through
 * attachToVehicle, and picks the friction from the shared controls and the vehicle's gear mode.
 * The base class still runs the physics step and calls stepFriction from it.
 */
#include "wheels/wheel_enhance2.h"

#include "input/control_script2.h"
#include "platform/input.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent2.h"
#include "wheels/car_wheel_col_script2.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

void WheelEnhance2::visitFields(FieldVisitor& f) {
  field(f, "wheelColScript", wheelColScript);
  field(f, "wheelCol", wheelCol);
  field(f, "carScript", carScript);
  field(f, "poppedRadius", poppedRadius);
  field(f, "poppedHeight", poppedHeight);
}

void WheelEnhance2::onCreate() {
  if (Node* wheelNode = node().parent()) {
    wheelColScript = wheelNode->getComponent<CarWheelColScript2>();
    wheelCol = wheelNode->getComponent<WheelCollider>();
  }
  // The base makes the material here and asks this class for its bounciness.
  WheelEnhance::onCreate();
}

void WheelEnhance2::attachToVehicle(CarWheelScript& visual) {
  // Null if the vehicle is not a VehicleParent2; stepFriction then treats it as an automatic, so
  // the brake axis gives no grip.
  carScript = dynamic_cast<VehicleParent2*>(visual.carScript());
}

CapsuleFriction WheelEnhance2::stepFriction(const CarWheelColScript& roles) const {
  const ControlValues2& hub = ControlScript2::shared;
  const Input& input = world().input();
  bool handBrakeHeld = roles.ebrake && input.held(hub.ebrakeButtonStatic);
  bool autoShift = !carScript || carScript->autoShift;
  return capsuleFriction2(roles.grip, roles.wideFric, handBrakeHeld, autoShift, input.axis(hub.brakeAxisStatic));
}

}  // namespace airtime
