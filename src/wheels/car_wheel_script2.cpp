/*
 * Fills in the base wheel's variation points for VehicleParent2 vehicles. The base class still
 * runs the physics step and calls these overrides for the vehicle, the control values and the
 * wheel's height. Start must find the vehicle first, because the base start asks for it through
 * carScript().
 */
#include "wheels/car_wheel_script2.h"

#include <algorithm>

#include "input/control_script2.h"
#include "platform/mathf.h"
#include "platform/mesh.h"
#include "vehicle/vehicle_parent2.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/tire_mark_script.h"
#include "wheels/wheel_enhance2.h"

namespace airtime {

void CarWheelScript2::visitFields(FieldVisitor& f) {
  visitSharedFields(f);
  field(f, "curMarkScript", curMarkScript);
  field(f, "curMarkMesh", curMarkMesh);
  field(f, "wideEnhance", wideEnhance);
  field(f, "vertEnhance", vertEnhance);
  // The reference is visited under the name "carScript", not its member name; the base's
  // carScript2 is not visited.
  field(f, "carScript", vehicle);
}

const ControlValues& CarWheelScript2::controls() const { return ControlScript2::shared; }

VehicleParent* CarWheelScript2::carScript() {
  if (!vehicle && car) vehicle = car->getComponent<VehicleParent2>();
  return vehicle.get();
}

void CarWheelScript2::onStart() {
  vehicle = car ? car->getComponent<VehicleParent2>() : nullptr;
  CarWheelScript::onStart();
  // The base start returns nothing on failure, so a missing wheelScript is checked again before
  // its capsules are read.
  if (!wheelScript) return;
  wideEnhance = wheelScript->wideCol ? wheelScript->wideCol->node().getComponent<WheelEnhance2>() : nullptr;
  vertEnhance = wheelScript->vertCol ? wheelScript->vertCol->node().getComponent<WheelEnhance2>() : nullptr;
}

bool CarWheelScript2::handledAsCar(const VehicleParent& v) const {
  auto* second = dynamic_cast<const VehicleParent2*>(&v);
  return v.wheels.size() >= 3 || (second && second->singleAxle);
}

// Only the height follows the ground; a ray that misses leaves the wheel where it is.
void CarWheelScript2::placeOnSuspension(const WheelHit& hit) {
  float d = 0.0f;
  if (!distanceToGround(hit, d)) return;
  Vector3 p = node().localPosition();
  // With radius 0.4 and the ground 0.5 below, y is -0.1; at 0.3 below it would be 0.1, which is
  // capped at 0.
  p.y = std::min(0.0f, wheelCol->radius - d);
  node().setLocalPosition(p);
}

void CarWheelScript2::hangInTheAir() {
  Vector3 p = node().localPosition();
  p.y = lerp(p.y, -wheelCol->suspensionDistance, delta * 0.05f);
  node().setLocalPosition(p);
  // Particles already thrown are not cleared.
  stopSparks(false);
}

void CarWheelScript2::markStarted(Node& mark) {
  curMarkScript = mark.getComponent<TireMarkScript>();
  curMarkMesh = mark.getComponent<MeshFilter>();
}

}  // namespace airtime
