// The burnout rule of the variant wheels: a wheel that spins under its motor's torque shows the torque rather
// than its rpm, approaching it slowly, and a driven wheel under more than half throttle leaves a skid.
#include "platform/wheel_collider.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/wheel_rules.h"

namespace airtime {

void CarWheelScript::followBurnout(float rpm, bool grounded) {
  const VehicleParent& vehicle = *carScript();
  BurnoutInputs in;
  in.rpm = rpm;
  in.motorTorque = wheelCol->motorTorque;
  in.fixedDelta = fixedDelta;
  in.grounded = grounded;
  in.driven = wheelScript->driven;
  in.autoShift = vehicle.autoShift;
  in.gear = vehicle.gear;
  in.drive = vehicle.drive;
  in.forwardSpeed = vehicle.forwardSpeed;
  in.sideSpeed = vehicle.sideSpeed;
  in.accelConstant = vehicle.accelConstant;
  SpinTarget target = burnoutSpinTarget(in);
  if (target.keep) return;
  wheelLerp = target.wheelLerp;
  wheelLerpAmount = target.wheelLerpAmount;
  if (target.forwardSkid > 0.0f) forwardSkid = target.forwardSkid;
}

}  // namespace airtime
