// The standard controller's tyres: after motor, brake and hand brake are set on a wheel, the extremum values
// of its two friction curves follow from the vehicle's motion, the wheel's work and the ground under it.
#include <cmath>

#include "platform/wheel_collider.h"
#include "vehicle/tyre_friction_rules.h"
#include "vehicle/vehicle_parent_standard.h"
#include "wheels/car_wheel_col_script.h"

namespace airtime {

void VehicleParentStandard::shapeTyreFriction(std::size_t index, WheelCollider& wheel, CarWheelColScript& roles,
                                              const WheelHit* hit) {
  // A wheel that touches nothing keeps the ground of the wheel before it.
  if (index == 0) surface_ = 1.0f;
  if (hit && hit->collider) surface_ = surfaceFactor(*hit->collider);
  TyreGrip grip = tyreGrip(tyreGripInputs(wheel, roles));
  wheel.sidewaysFriction.extremumValue = grip.sideways;
  wheel.forwardFriction.extremumValue = grip.forward;
}

TyreGripInputs VehicleParentStandard::tyreGripInputs(WheelCollider& wheel, const CarWheelColScript& roles) const {
  RigidBody* self = body();
  Vector3 v = self ? self->velocity() : Vector3::zero();
  TyreGripInputs in;
  in.speedSquared = v.sqrMagnitude();
  in.velMag = velMag;
  in.forwardSpeed = forwardSpeed;
  in.sideSpeed = sideSpeed;
  in.normalDot = normalDot;
  in.forwardDot = forwardDot;
  in.fixedDelta = fixedDelta;
  in.maxDrive = maxDrive;
  in.drive = drive;
  in.wheelTorque = wheelTorque;
  in.driveFactor = driveFactor;
  in.accelConstant = accelConstant;
  in.brakeConstant = brakeConstant;
  in.pedal = autoShift ? accelInput : gasInput;
  in.steerInput = steerInput;
  in.gear = gear;
  in.wheelCount = static_cast<int>(wheels.size());
  in.carLayout = carLayout();
  in.bikeLayout = bikeLayout();
  in.handBrakeOn = ebrakeButton || ebrakeTimer > 0.0f;
  in.handBrakeButton = ebrakeButton;
  in.oneEBrakeGrounded = oneEBrakeGrounded;
  in.stopBrake = stopBrake;
  in.driven = roles.driven;
  in.steered = roles.steered;
  in.ebrakeWheel = roles.ebrake;
  in.brakedAgainstMotion = brakedAgainstMotion(wheel, roles);
  in.grip = roles.grip;
  in.sideGrip = roles.sideGrip;
  in.wideFric = roles.wideFric;
  in.rpm = wheel.rpm();
  in.brakeTorque = wheel.brakeTorque;
  in.motorTorque = wheel.motorTorque;
  in.surface = surface_;
  if (roles.steered) {
    // The travel turned against the steer angle, while a car does not already slide.
    float k = carLayout() && std::fabs(sideSpeed) < 3.0f ? 1.0f : 0.0f;
    Vector3 travel = v.normalized() + Vector3{0.0f, -std::fabs(steer) * k, 0.0f}.normalized();
    in.sideSlip = node().inverseTransformDirection(travel).x * velMag;
  } else {
    in.sideSlip = sideSpeed;
  }
  return in;
}

}  // namespace airtime
