/*
 * Prepares one wheel's roles, sizes and friction capsules at start, then settles its camber and
 * steer angle in each physics step. The start first strips roles the vehicle's wheel count rules
 * out, then records the initial values, and last sizes the capsules from the fitted widths. A
 * wheel without its collider or vehicle logs an error and stays as loaded.
 */
#include "wheels/car_wheel_col_script.h"

#include <string>

#include "platform/log.h"
#include "platform/wheel_collider.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_script.h"
#include "wheels/wheel_enhance.h"
#include "wheels/wheel_setup_rules.h"

namespace airtime {

void CarWheelColScript::visitFields(FieldVisitor& f) {
  field(f, "visualWheel", visualWheel);
  field(f, "steered", steered);
  field(f, "driven", driven);
  field(f, "invert", invert);
  field(f, "inverseSteer", inverseSteer);
  field(f, "ebrake", ebrake);
  field(f, "initialSteered", initialSteered);
  field(f, "initialInverseSteer", initialInverseSteer);
  field(f, "camber", camber);
  field(f, "caster", caster);
  field(f, "wideCol", wideCol);
  field(f, "vertCol", vertCol);
  field(f, "grip", grip);
  field(f, "sideGrip", sideGrip);
  field(f, "initialGrip", initialGrip);
  field(f, "initialSideGrip", initialSideGrip);
  field(f, "wideFric", wideFric);
  field(f, "initialRadius", initialRadius);
  field(f, "poppedRadius", poppedRadius);
  field(f, "width", width);
  field(f, "rimWidth", rimWidth);
}

void CarWheelColScript::onStart() {
  auto* wheel = node().getComponent<WheelCollider>();
  CarWheelScript* visual = visualWheel ? visualWheel->getComponent<CarWheelScript>() : nullptr;
  VehicleParent* vehicle = visual ? visual->carScript() : nullptr;
  if (!wheel || !vehicle) {
    log::error("CarWheelColScript on \"" + node().name() +
               "\" needs a wheel collider beside it and a visualWheel whose CarWheelScript names its vehicle");
    return;
  }
  // One-wheelers balance instead of steering; neither they nor bikes start leaning.
  if (vehicle->wheels.size() == 1) {
    steered = false;
    inverseSteer = false;
    camber = 0.0f;
  }
  // A one-wheeler needs its own reset above, because this test holds for two wheels at most.
  if (handledAsBike(*vehicle)) camber = 0.0f;
  // Recorded after the resets, so a one-wheeler's initial roles are unsteered too.
  initialSteered = steered;
  initialInverseSteer = inverseSteer;
  initialRadius = wheel->radius;
  initialGrip = grip;
  initialSideGrip = sideGrip;
  // The fitted width must come first: the wide friction and both capsule radii are computed from
  // it.
  width = fitHalfWidth(width, wheel->radius);
  rimWidth = fitHalfWidth(rimWidth, poppedRadius);
  wideFric = wideFriction(width);
  // The capsules only work as a pair.
  if (!wideCol || !vertCol) return;
  sizeCapsules(wheel->radius);
  WheelEnhance* wide = wideCol->node().getComponent<WheelEnhance>();
  WheelEnhance* vert = vertCol->node().getComponent<WheelEnhance>();
  if (wide) {
    // The popped sizes keep the proportions of sizeCapsules: the wide capsule is twice the radius
    // high, the vertical one once.
    wide->poppedRadius = rimWidth;
    wide->poppedHeight = poppedRadius * 2.0f;
    wide->attachToVehicle(*visual);
  }
  if (vert) {
    vert->poppedRadius = rimWidth;
    vert->poppedHeight = poppedRadius;
    vert->attachToVehicle(*visual);
  }
}

bool CarWheelColScript::handledAsBike(const VehicleParent& vehicle) const { return vehicle.wheels.size() == 2; }

void CarWheelColScript::sizeCapsules(float radius) {
  Node& vertNode = vertCol->node();
  Vector3 p = vertNode.localPosition();
  // Half the capsule's height, so its lower end sits at local zero: radius 0.4 gives height 0.4,
  // centred at 0.2. The x and z offsets stay as placed.
  vertNode.setLocalPosition({p.x, radius * 0.5f, p.z});
  wideCol->setRadius(width);
  vertCol->setRadius(width);
  wideCol->setHeight(2.0f * radius);
  vertCol->setHeight(radius);
}

void CarWheelColScript::onPhysicsStep() {
  auto* wheel = node().getComponent<WheelCollider>();
  if (!wheel) return;
  // Zero caster leaves the camber alone, so a value written by the visible wheel's camber law
  // survives the step.
  if (caster != 0.0f) camber = casterCamber(caster, wheel->steerAngle);
  // The vehicle writes every wheel's angle; an unsteered one is held straight.
  if (!steered) wheel->steerAngle = 0.0f;
}

}  // namespace airtime
