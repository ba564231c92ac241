// The tyre grip the standard controller writes on each wheel collider every physics step, as plain functions:
// the extremum values of the sideways and forward friction curves, in newtons, from the vehicle's motion and
// pedals and the wheel's roles, torques and grip. A standing or parked vehicle grips hard; a sliding, spinning
// or braking wheel grips by how it turns against the ground.
#pragma once

namespace airtime {

struct TyreGripInputs {
  // --- The vehicle ---
  float speedSquared = 0.0f;  // of the body's velocity
  float velMag = 0.0f;
  float forwardSpeed = 0.0f;
  float sideSpeed = 0.0f;
  float normalDot = 1.0f;   // world up · the averaged ground normal
  float forwardDot = 0.0f;  // world up · the vehicle's forward axis
  float fixedDelta = 1.0f;
  float maxDrive = 60.0f;
  float drive = 0.0f;
  float wheelTorque = 0.0f;
  float driveFactor = 1.0f;
  float accelConstant = 0.0f;
  float brakeConstant = 0.0f;
  float pedal = 0.0f;  // accelInput with automatic gears, gasInput with manual ones
  float steerInput = 0.0f;
  int gear = 1;
  int wheelCount = 4;
  bool carLayout = true;   // handled as a car (3 or more wheels)
  bool bikeLayout = false;  // handled as a bike (2 wheels in line)
  bool handBrakeOn = false;      // the hand-brake button held, or its timer still running
  bool handBrakeButton = false;  // the button itself held
  bool oneEBrakeGrounded = false;
  bool stopBrake = false;
  // --- The wheel ---
  bool driven = false;
  bool steered = false;
  bool ebrakeWheel = false;
  bool brakedAgainstMotion = false;  // the service brake holds it against its motion
  float grip = 1.0f;
  float sideGrip = 1.0f;
  float wideFric = 1.0f;
  float rpm = 0.0f;
  float brakeTorque = 0.0f;
  float motorTorque = 0.0f;
  // How fast the tyre slides sideways: for a steered wheel the sideways part of its travel turned against the
  // steer angle, for any other the vehicle's sideways speed.
  float sideSlip = 0.0f;
  // The ground's friction: 2 × its material's, or the mean grip of another vehicle's wheel.
  float surface = 1.0f;
};

struct TyreGrip {
  float sideways = 0.0f;  // extremum value of the sideways curve
  float forward = 0.0f;   // extremum value of the forward curve
};

TyreGrip tyreGrip(const TyreGripInputs& in);

// How the forward grip is chosen: -1 none (the hand brake holds the vehicle by other wheels), 0 a hand-brake
// wheel under the hand brake, 1 a wheel under the service brake or beside the hand brake, 2 a rolling wheel.
int forwardFrictionState(const TyreGripInputs& in);

}  // namespace airtime
