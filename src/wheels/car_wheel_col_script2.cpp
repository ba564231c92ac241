/*
 * Caches the second family's components around the shared wheel start. The capsule lookups happen
 * at creation, while the collider and visible wheel are looked up just before the base start,
 * which calls handledAsBike in turn. Any reference may end up null.
 */
#include "wheels/car_wheel_col_script2.h"

#include "platform/wheel_collider.h"
#include "vehicle/vehicle_parent2.h"
#include "wheels/car_wheel_script2.h"
#include "wheels/wheel_enhance2.h"

namespace airtime {

void CarWheelColScript2::visitFields(FieldVisitor& f) {
  CarWheelColScript::visitFields(f);
  field(f, "wideEnhance", wideEnhance);
  field(f, "vertEnhance", vertEnhance);
  field(f, "wheelCol", wheelCol);
  field(f, "visualScript", visualScript);
}

void CarWheelColScript2::onCreate() {
  wideEnhance = wideCol ? wideCol->node().getComponent<WheelEnhance2>() : nullptr;
  vertEnhance = vertCol ? vertCol->node().getComponent<WheelEnhance2>() : nullptr;
}

void CarWheelColScript2::onStart() {
  wheelCol = node().getComponent<WheelCollider>();
  visualScript = visualWheel ? visualWheel->getComponent<CarWheelScript2>() : nullptr;
  CarWheelColScript::onStart();
}

bool CarWheelColScript2::handledAsBike(const VehicleParent& vehicle) const {
  auto* second = dynamic_cast<const VehicleParent2*>(&vehicle);
  // A two-wheeler that is not a VehicleParent2 fails the cast and still counts as a bike.
  return vehicle.wheels.size() == 2 && !(second && second->singleAxle);
}

}  // namespace airtime
