// The ground-driving rules of the physics step as plain functions: which wheels drive, brake and hold, with
// what torque, when a wheel impact crashes, and the strengths of the grounded assists. Torques are scaled by
// 0.44 / wheel radius, so a wheel of radius 0.44 gets the nominal value.
#pragma once

#include "platform/vector.h"

namespace airtime {

inline constexpr float kReferenceRadius = 0.44f;
inline constexpr float kMotorGain = 7.0f;
inline constexpr float kBrakeReference = 70.0f;
inline constexpr float kHandBrakeBase = 120.0f;
inline constexpr float kAirHandBrakeTorque = 10000.0f;
inline constexpr float kHandBrakeHold = 30.0f;  // fixedDelta units the hand brake stays on after the button

// Whether a driven wheel may take motor torque: under the pedal's share of the speed limit (30 % in reverse),
// or, in manual reverse, while still rolling forward so that reverse brakes. A one-wheeler has no reverse rule.
bool motorAllowed(int wheelCount, float forwardSpeed, float accel, float maxSpeed, int gear, bool autoShift);
// Motor torque of a driven wheel; a mirrored wheel turns the other way. The sign comes from wheelTorque.
float motorTorque(bool invert, float wheelTorque, float accel, float driveFactor, float radius);

struct ServiceBrakeInputs {
  float rollingRpm = 0.0f;  // the wheel's rpm, negated for a mirrored wheel: positive rolling forward
  bool tipping = false;     // a bike on one wheel whose driven wheel is off the ground
  float accelConstant = 0.0f;
  float brakeConstant = 0.0f;
  bool autoShift = true;
  bool handBrakeWheel = false;
  bool handBrakeActive = false;  // pressed this step, or still held on by the hand-brake timer
  bool ignition = true;
};
// Whether the wheel is braked against its motion: the pedal points against the way the wheel rolls.
bool brakedAgainstMotion(const ServiceBrakeInputs& in);
float serviceBrakeTorque(float brakeConstant, float brake, float forwardSpeed, float radius);
// Hand brake on a hand-brake wheel: 75 × brake at the reference radius (60 for a vehicle that is not handled as a
// car, rolling backwards), locked in the air.
float handBrakeTorque(float brake, float radius, bool carLayout, float forwardSpeed, bool grounded);
// Hand brake on the other wheels when no hand-brake wheel touches the ground.
float holdBrakeTorque(float brake, float radius);

// Speed into the ground along the hit normal.
float wheelImpactSpeed(float velMag, Vector3 hitNormal, Vector3 velocity);
// A wheel impact crashes when the speed into the ground rises past hitDieSpeed while the vehicle rolls on the
// ground: a wheel that meets a face. A landing never does: in the step before, the vehicle was in the air, or a
// wheel of it still went into the ground faster than that (lastStepImpact, the hardest of that step), the
// suspension not yet having stopped the fall.
bool wheelImpactCrashes(float impact, float lastStepImpact, bool wasGrounded, float hitDieSpeed);
float crashSoundVolume(float upSpeed, float hitDieSpeed);
// Velocity of moving ground under the wheels: the first wheel's, then blended with each further wheel's.
Vector3 blendGroundVelocity(Vector3 current, Vector3 groundVelocity, bool firstWheel);
// The parking hold latches at rest with the hand brake and lets go on the pedal or when moving.
bool parkingHold(bool holding, float relativeSpeedSquared, float accelConstant, bool ebrakeButton, float normalDot);

struct DriftInputs {
  float forwardSpeed = 0.0f;
  float sideSpeed = 0.0f;
  float accelConstant = 0.0f;
  int gear = 1;
  bool autoShift = true;
  float steerInput = 0.0f;
  float yawRate = 0.0f;  // local angular velocity y
  float steerSpeed = 1.0f;
  float globalBrake = 0.0f;
};
// Whether the drift torque acts (sliding sideways at speed with the wheels that steer on the ground).
bool driftTorqueApplies(const DriftInputs& in, bool steerGrounded, bool crabSteer);
// The yaw torque the drift torque moves towards; the brake control adds a hand-brake turn.
float driftTorqueTarget(const DriftInputs& in);

// Yaw help below 13 m/s, growing with pedal and wheel torque.
float lowSpeedSteerTorque(float steerInput, float accelConstant, float forwardSpeed, float wheelTorque);
// Yaw torque that turns a vehicle on the spot while it stands or rolls backwards.
float standStillTurnTorque(float steerInput, float yawRate, float forwardSpeed, float accelConstant, bool autoShift);

// Push down a slope of slopeDegrees (m/s²): only between 5° and 45° and below 1.5 × maxSpeed.
float downhillPushAcceleration(float slopeDegrees, float gravity, float speed, float maxSpeed);
// Sound level factor of a vehicle the chase camera does not follow, from its distance to the camera.
float soundDistanceFactor(float distance);

}  // namespace airtime
