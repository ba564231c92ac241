// The physics step of the visible wheel: its spin and steering follow the simulated wheel, and the skid
// amount decides whether the wheel is sliding. The skid mark and the screech act on that decision after it.
#include <cmath>

#include "platform/mathf.h"
#include "platform/physics.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/wheel_rules.h"

namespace airtime {

void CarWheelScript::onPhysicsStep() {
  VehicleParent* vehicle = carScript();
  if (!wheelCol || !wheelScript || !vehicle) return;
  fixedDelta = controls().fixedDelta;
  skidding = false;
  skidTimer = std::max(0.0f, skidTimer - fixedDelta);

  bool grounded = wheelCol->isGrounded();
  airTime = grounded ? 0.0f : airTime + fixedDelta;
  wheelCol->getGroundHit(groundHit_);
  forwardSkid = 0.0f;

  bool handBrakeHeld = wheelScript->ebrake && vehicle->ebrakeButton;
  updateSpinTarget(*vehicle, grounded, handBrakeHeld);
  spinAndSteer(*vehicle);
  decideSkidding(*vehicle, grounded, handBrakeHeld);
  updateSkidMark(groundHit_);
}

void CarWheelScript::updateSpinTarget(const VehicleParent& vehicle, bool grounded, bool handBrakeHeld) {
  float rpm = wheelCol->rpm();
  if (std::fabs(rpm) <= 1.0f || handBrakeHeld) {
    wheelLerp = 0.0f;
    wheelLerpAmount = 0.5f;
  } else {
    followSimulatedSpin(rpm, grounded);
  }
  // A driven wheel in the air spins up with the throttle.
  if (wheelScript->driven && !grounded && !handBrakeHeld) {
    if (std::fabs(vehicle.accelConstant) > std::fabs(wheelLerp))
      wheelLerp = vehicle.accelConstant * (vehicle.autoShift ? 1.0f : signOrOne(static_cast<float>(vehicle.gear)));
    wheelLerpAmount = 0.5f;
  }
  // Water slows a wheel that hangs in it, unless the engine drives it.
  bool poweredInWater = vehicle.accelInput != 0.0f && vehicle.ignition && wheelScript->driven;
  if (vehicle.inWater && !grounded && !poweredInWater && !handBrakeHeld) {
    wheelLerp = 0.0f;
    wheelLerpAmount = 0.01f;
  }
}

void CarWheelScript::followSimulatedSpin(float rpm, bool /*grounded*/) {
  wheelLerp = rpmSpinTarget(rpm, fixedDelta);
  wheelLerpAmount = 0.5f;
}

void CarWheelScript::spinAndSteer(const VehicleParent& vehicle) {
  wheelRot = lerp(wheelRot, wheelLerp, wheelLerpAmount * fixedDelta);
  // The visible node's local z axis is the axle.
  node().setLocalRotation(node().localRotation() * angleAxis(fixedDelta * wheelRot, Vector3::forward()));
  if (vehicle.spawnTime > 50.0f) {
    Vector3 angles = node().localEulerAngles();
    angles.y = wheelCol->steerAngle - steerDelta * (wheelScript->invert ? 1.0f : -1.0f);
    node().setLocalEulerAngles(angles);
  }
}

bool CarWheelScript::handledAsCar(const VehicleParent& vehicle) const { return vehicle.wheels.size() >= 3; }

void CarWheelScript::decideSkidding(const VehicleParent& vehicle, bool grounded, bool handBrakeHeld) {
  // The last of the hand brake, the brakes and wheel spin that applies sets the longitudinal skid.
  if (handBrakeHeld && std::fabs(vehicle.forwardSpeed) > 0.01f)
    forwardSkid = clamp(std::fabs(vehicle.forwardSpeed), 0.0f, 10.0f);
  RigidBody* body = car ? car->getComponent<RigidBody>() : nullptr;
  float brakeTorque = wheelCol->brakeTorque;
  if (brakeTorque > vehicle.brake * 70.0f && handledAsCar(vehicle) && body && body->velocity().magnitude() > 0.5f)
    forwardSkid = std::min(brakeTorque * 0.1f, 10.0f);
  if (vehicle.slip > 0.0f && wheelScript->driven) forwardSkid = vehicle.slip;

  slip = lerp(slip, skidTarget(groundHit_.sidewaysSlip, forwardSkid), fixedDelta * 0.1f);
  skidding = slip > 0.01f;
  // Only a wheel on the ground with a screech emitter skids.
  if (grounded && doesSkid && screech) {
    screech->setEnabled(true);
  } else {
    skidding = false;
    if (screech) screech->setEnabled(false);
  }
}

}  // namespace airtime
