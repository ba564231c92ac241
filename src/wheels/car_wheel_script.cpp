/*
 * Exposes the wheel's data to field visitors, finds its vehicle and prepares it for the physics
 * step. Creation records the resting yaw offset that steering adds back. Start then looks up the
 * wheel's settings on the collider's node, copies the sizes that later code needs and hands the
 * spark carrier its target. The vehicle comes through a virtual accessor, so a variant can keep it
 * in a field of its own.
 */
#include "wheels/car_wheel_script.h"

#include "input/control_script.h"
#include "platform/log.h"
#include "platform/wheel_collider.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/spark_script.h"

namespace airtime {

// CarWheelScript2 calls only visitSharedFields, so a field added here is not visited for that
// variant; one that both need belongs in the shared list.
void CarWheelScript::visitFields(FieldVisitor& f) {
  visitSharedFields(f);
  field(f, "carScript2", carScript2);
  field(f, "compression", compression);
  field(f, "spring", spring);
  field(f, "swingSpring", swingSpring);
  field(f, "isUpdate", isUpdate);
}

void CarWheelScript::visitSharedFields(FieldVisitor& f) {
  field(f, "delta", delta);
  field(f, "fixedDelta", fixedDelta);
  field(f, "wheelCol", wheelCol);
  field(f, "steerDelta", steerDelta);
  field(f, "car", car);
  field(f, "skidding", skidding);
  field(f, "doesSkid", doesSkid);
  field(f, "curMark", curMark);
  field(f, "tireVerts", tireVerts);
  field(f, "tireTris", tireTris);
  field(f, "tireuv", tireuv);
  field(f, "tireCol", tireCol);
  field(f, "skidTimer", skidTimer);
  field(f, "curTireObj", curTireObj);
  field(f, "curuv", curuv);
  field(f, "alphaLength", alphaLength);
  field(f, "fading", fading);
  field(f, "slip", slip);
  field(f, "forwardSkid", forwardSkid);
  field(f, "screech", screech);
  field(f, "screechClip", screechClip);
  field(f, "targetPitch", targetPitch);
  field(f, "width", width);
  field(f, "wheelRot", wheelRot);
  field(f, "wheelLerp", wheelLerp);
  field(f, "wheelLerpAmount", wheelLerpAmount);
  field(f, "wheelScript", wheelScript);
  field(f, "suspensionType", suspensionType);
  field(f, "camberFactor", camberFactor);
  field(f, "isSmooth", isSmooth);
  field(f, "popped", popped);
  field(f, "poppedRadius", poppedRadius);
  field(f, "tire", tire);
  field(f, "dirDot", dirDot);
  field(f, "normDir", normDir);
  field(f, "normQuat", normQuat);
  field(f, "spark", spark);
  field(f, "sparkScr", sparkScr);
  field(f, "sparkPos", sparkPos);
  field(f, "popSound", popSound);
  field(f, "hitSnd", hitSnd);
  field(f, "tireSnd", tireSnd);
  field(f, "rimSnd", rimSnd);
  field(f, "rimScrape", rimScrape);
  field(f, "wasGrounded", wasGrounded);
  field(f, "airTime", airTime);
}

VehicleParent* CarWheelScript::carScript() {
  // A failed lookup is not remembered: while the reference is empty, every call searches `car`
  // again.
  if (!carScript2 && car) carScript2 = car->getComponent<VehicleParent>();
  return carScript2.get();
}

const ControlValues& CarWheelScript::controls() const { return ControlScript::shared; }

void CarWheelScript::onCreate() {
  // Visual steering keeps the wheel's yaw offset against its parent.
  float parentYaw = node().parent() ? node().parent()->localEulerAngles().y : 0.0f;
  // With the parent at 90 and this node at 80 the offset is 10; spinAndSteer then sets the yaw to
  // the steer angle minus 10 on an inverted wheel, plus 10 on others.
  steerDelta = parentYaw - node().localEulerAngles().y;
}

void CarWheelScript::onStart() {
  wheelScript = wheelCol ? wheelCol->node().getComponent<CarWheelColScript>() : nullptr;
  VehicleParent* vehicle = carScript();
  // Returning here leaves width and poppedRadius uncopied and the spark carrier still attached.
  if (!wheelScript || !vehicle) {
    log::error("CarWheelScript on \"" + node().name() +
               "\" needs a wheelCol with a CarWheelColScript and a car with a VehicleParent");
    return;
  }
  width = wheelScript->width;
  poppedRadius = wheelScript->poppedRadius;
  // The sparks stay where they were thrown while the vehicle drives on, so their carrier leaves the vehicle.
  if (spark && spark->parent()) {
    Node& carrier = *spark->parent();
    carrier.setParent(nullptr, true);
    sparkScr = carrier.getComponent<SparkScript>();
    // SparkScript reads sparkPos and sparkRot through this target.
    if (sparkScr) sparkScr->target = node();
  }
  // Without a screech source doesSkid goes false, and decideSkidding then clears `skidding` on
  // each step.
  if (screech) screechClip = screech->clip;
  else doesSkid = false;
  if (!handledAsCar(*vehicle)) suspensionType = 0;
}

}  // namespace airtime
