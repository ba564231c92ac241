/*
 * Turns a vehicle's motion, pedals and gear into torques, yes-or-no decisions and assist
 * strengths, keeping no state between calls. Whatever must outlast a step, such as the parking
 * latch, the previous impact or the ground velocity blended so far, comes in as an argument, so
 * the caller has to feed the last result back. Deciding and computing are separate: the torque
 * functions do not repeat the tests of motorAllowed, brakedAgainstMotion or driftTorqueApplies.
 */
#include "vehicle/ground_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {

// With maxSpeed 72 and half pedal the limit is 36 forward and 10.8 in reverse. A released pedal
// makes it 0, and the strict comparison then refuses torque even at rest.
bool motorAllowed(int wheelCount, float forwardSpeed, float accel, float maxSpeed, int gear, bool autoShift) {
  float pedal = std::fabs(accel);
  if (wheelCount == 1) return std::fabs(forwardSpeed) < maxSpeed * pedal;
  bool reverse = gear == -1;
  float limit = pedal * maxSpeed * (reverse ? 0.3f : 1.0f);
  return std::fabs(forwardSpeed) < limit || (reverse && !autoShift && forwardSpeed > 0.0f);
}

// The pedal counts by size only, so its sign cannot flip the direction a second time. Torque 60,
// full pedal, factor 0.5 and radius 0.22 give 60 × 0.5 × 2 × 7 = 420.
float motorTorque(bool invert, float wheelTorque, float accel, float driveFactor, float radius) {
  float side = invert ? -1.0f : 1.0f;
  return side * wheelTorque * std::fabs(accel) * driveFactor * (kReferenceRadius / radius) * kMotorGain;
}

bool brakedAgainstMotion(const ServiceBrakeInputs& in) {
  float r = in.rollingRpm;
  // The pedal asks to go the other way than the wheel rolls: back while rolling forward, or forward (manual
  // gears: the brake pedal) while rolling backwards.
  bool holdsBackward = (in.autoShift && in.accelConstant > 0.0f) || (!in.autoShift && in.brakeConstant < 0.0f);
  bool braked = (in.brakeConstant < 0.0f && (r > 0.0f || in.tipping)) || (holdsBackward && (r < 0.0f || in.tipping));
  if (in.handBrakeWheel && in.handBrakeActive) braked = false;
  // Must stay last: with the ignition off, the brake pedal also overrules the hand-brake exemption
  // above.
  if (!in.ignition && in.brakeConstant < 0.0f) braked = true;
  return braked;
}

// The second term needs no pedal: it is 0 from 10 m/s up and grows as the vehicle slows, for
// example 6 at 4 m/s with the reference radius.
float serviceBrakeTorque(float brakeConstant, float brake, float forwardSpeed, float radius) {
  return std::fabs(brakeConstant) * kBrakeReference * brake +
         std::max(0.0f, 10.0f - forwardSpeed) * (kReferenceRadius / radius);
}

float handBrakeTorque(float brake, float radius, bool carLayout, float forwardSpeed, bool grounded) {
  if (!grounded) return kAirHandBrakeTorque;
  float k = std::max(carLayout ? 1.0f : 0.0f, clamp01(signOrOne(forwardSpeed)));
  return brake * (kReferenceRadius / radius) * ((k * 30.0f + kHandBrakeBase) * 0.5f);
}

float holdBrakeTorque(float brake, float radius) { return brake * kBrakeReference * (kReferenceRadius / radius); }

float wheelImpactSpeed(float velMag, Vector3 hitNormal, Vector3 velocity) {
  return velMag * dot(-hitNormal, velocity.normalized());
}

// With hitDieSpeed 10, impacts of 4 then 12 crash, but 12 then 15 do not, because the threshold
// was already passed a step earlier.
bool wheelImpactCrashes(float impact, float lastStepImpact, bool wasGrounded, float hitDieSpeed) {
  return wasGrounded && lastStepImpact <= hitDieSpeed && impact > hitDieSpeed;
}

// The volume is 0.2 exactly at the threshold and full from 4 above it.
float crashSoundVolume(float upSpeed, float hitDieSpeed) {
  return clamp01((std::fabs(upSpeed) - std::fabs(hitDieSpeed)) * 0.2f + 0.2f);
}

Vector3 blendGroundVelocity(Vector3 current, Vector3 groundVelocity, bool firstWheel) {
  if (firstWheel) return groundVelocity;
  // Direction comes from the sum and speed from the mean of both magnitudes, so differing
  // directions do not shorten the result. Later wheels weigh more: parallel speeds 2, 4 and 6 give
  // 3, then 4.5.
  return (current + groundVelocity).normalized() * ((current.magnitude() + groundVelocity.magnitude()) * 0.5f);
}

bool parkingHold(bool holding, float relativeSpeedSquared, float accelConstant, bool ebrakeButton, float normalDot) {
  return relativeSpeedSquared < 1.0f && accelConstant == 0.0f && (holding || ebrakeButton) &&
         std::fabs(normalDot) > 0.01f;
}

bool driftTorqueApplies(const DriftInputs& in, bool steerGrounded, bool crabSteer) {
  float pedalDirection = in.autoShift ? sign(in.accelConstant)
                                      : sign(in.accelConstant) * sign(static_cast<float>(in.gear));
  return std::fabs(in.sideSpeed) > 1.0f && std::fabs(in.forwardSpeed) > 5.0f && steerGrounded && !crabSteer &&
         (pedalDirection == sign(in.forwardSpeed) || std::fabs(in.sideSpeed) > 5.0f);
}

float driftTorqueTarget(const DriftInputs& in) {
  float gear = static_cast<float>(in.gear);
  float g;
  if (in.forwardSpeed >= 0.0f) g = signOrOne(in.forwardSpeed);
  else if (in.autoShift) g = signOrOne(in.accelConstant);
  else g = signOrOne(in.accelConstant) * -signOrOne(gear);
  // While rolling backwards in manual gears, h cancels the minus in g, leaving pedal sign times
  // gear sign. Reverse gear with the pedal pressed thus flips the steering, as a negative pedal
  // does with automatic gears.
  float h = in.autoShift ? 1.0f : signOrOne(in.forwardSpeed);
  // Counter-steering against the spin turns harder.
  float k = 3.0f;
  if (signOrOne(in.forwardSpeed) * sign(in.steerInput) != sign(in.yawRate)) k = std::max(8.0f, std::fabs(in.yawRate) * 10.0f);
  float handBrakeTurn = in.globalBrake * signOrOne(in.forwardSpeed) * in.steerSpeed * sign(in.steerInput) * 10.0f;
  return std::max(1.0f, in.steerSpeed) * (in.steerInput * g * h * k + handBrakeTurn);
}

float lowSpeedSteerTorque(float steerInput, float accelConstant, float forwardSpeed, float wheelTorque) {
  // steerInput × |a| × (13 − |v|) × 0.3 / (70 / (wheelTorque × |a|)), without dividing by a zero torque.
  float pedal = std::fabs(accelConstant);
  // The pedal enters twice, so half pedal gives a quarter of the torque.
  return steerInput * pedal * (13.0f - std::fabs(forwardSpeed)) * 0.3f * (wheelTorque * pedal) / kBrakeReference;
}

float standStillTurnTorque(float steerInput, float yawRate, float forwardSpeed, float accelConstant, bool autoShift) {
  // Only a pedal held back counts with automatic gears, only a positive one with manual gears;
  // otherwise the torque is 0.
  return steerInput * yawRate * -sign(steerInput) * std::min(20.0f, std::fabs(forwardSpeed)) * 0.25f *
         std::max(0.0f, accelConstant * (autoShift ? -1.0f : 1.0f));
}

float downhillPushAcceleration(float slopeDegrees, float gravity, float speed, float maxSpeed) {
  if (slopeDegrees <= 5.0f || slopeDegrees > 45.0f || speed >= maxSpeed * 1.5f) return 0.0f;
  return gravity * std::sin(slopeDegrees * kDeg2Rad) * 0.02f;
}

// Stays at 0.3 up to a distance of 1.5 and reaches 1 at 5.
float soundDistanceFactor(float distance) { return std::min(1.0f, std::max(0.3f, distance * 0.2f)); }

}  // namespace airtime
