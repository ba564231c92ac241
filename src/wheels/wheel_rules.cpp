/*
 * Pure formulas without shared state: results depend on the arguments alone. burnoutSpinTarget
 * falls back on rpmSpinTarget when the wheel outruns its torque, and its forwardSkid is in the
 * range skidTarget takes as its second input.
 */
#include "wheels/wheel_rules.h"

#include <cmath>

#include "platform/mathf.h"

namespace airtime {

float rpmSpinTarget(float rpm, float fixedDelta) {
  // At fixedDelta 1 an rpm of 415 gives -20; at 0.5 the factor is 0.5 * 3 = 1.5, giving -30.
  return (-rpm / 20.75f) * fixedDelta * (5.0f - 4.0f * fixedDelta);
}

SpinTarget burnoutSpinTarget(const BurnoutInputs& in) {
  float rate = in.fixedDelta * (5.0f - 4.0f * in.fixedDelta);
  if (std::fabs(in.rpm) > std::fabs(in.motorTorque)) return {false, rpmSpinTarget(in.rpm, in.fixedDelta), 0.5f, 0.0f};
  // The gear divides the shown spin with manual gears; neutral shows it as first gear does.
  float gear = in.autoShift ? 1.0f : std::max(1.0f, static_cast<float>(std::abs(in.gear)));
  float throttle = std::fabs(in.accelConstant);
  SpinTarget out;
  // Rolling forward counts only in reverse with manual gears.
  bool rollingAgainstDrive = in.forwardSpeed < 0.0f || (in.forwardSpeed > 0.0f && in.gear == -1 && !in.autoShift);
  if (std::fabs(in.sideSpeed) < 0.5f * std::fabs(in.forwardSpeed) && in.driven && in.drive > 0.0f &&
      rollingAgainstDrive) {
    // With torque 300, first gear, full throttle and fixedDelta 1 this gives -30, where the
    // grounded branch gives -100.
    out.wheelLerp = (-in.motorTorque / (5.0f * gear)) * std::fabs(0.5f * in.accelConstant) * rate;
  } else if (in.grounded) {
    out.wheelLerp = (-in.motorTorque / (3.0f * gear)) * throttle * rate;
  } else {
    // Returns with the other fields still 0, so a caller must check keep before using them.
    out.keep = true;
    return out;
  }
  out.wheelLerpAmount = 0.1f;
  // Throttle 0.75 gives a skid of 5, full throttle the maximum of 10.
  if (throttle > 0.5f && in.driven) out.forwardSkid = clamp(throttle - 0.5f, 0.0f, 0.5f) * 20.0f;
  return out;
}

float skidTarget(float sidewaysSlip, float forwardSkid) {
  float s = std::fabs(sidewaysSlip);
  if (s <= 1.0f && forwardSkid <= 0.0f) return 0.0f;
  float sideWeight = forwardSkid != 0.0f ? 0.025f : 0.05f;
  // A sideways slip that rounds to a whole metre per second or more halves the longitudinal skid's weight.
  float forwardWeight = roundHalfEven(sidewaysSlip) != 0.0f ? 0.025f : 0.05f;
  // Slip 3 with skid 5 gives 0.075 + 0.125 = 0.2; slip 3 alone gives 0.15.
  return clamp(s, 0.0f, 10.0f) * sideWeight + forwardSkid * forwardWeight;
}

std::optional<float> camberFromLaw(int suspensionType, float camberFactor, float suspensionDistance, float y) {
  float lowered = suspensionDistance - y;
  if (suspensionType == 2) return lowered * -30.0f + 15.0f;
  if (suspensionType == 1) return lowered * (camberFactor + 40.0f) - (camberFactor + 20.0f);
  return std::nullopt;
}

float compressionFromDistance(float d, float radius, float suspensionDistance) {
  if (suspensionDistance <= 0.0f) return 0.0f;
  // With radius 0.3 and travel 0.4, a distance of 0.5 gives 0.5.
  return clamp((d - radius) / suspensionDistance, 0.0f, 1.0f);
}

Thump landingThump(float velMag, float timeScale, float volumeFactor) {
  float volume = clamp(velMag * 0.1f, 0.0f, 1.0f) * 0.7f;
  // Pitch uses the volume before volumeFactor, so a quieter setting does not lower it.
  float pitch = volume * 0.4f * timeScale + 0.6f;
  return {volume * volumeFactor, pitch};
}

CapsuleFriction capsuleFriction(float grip, float wideFric, float globalBrake) {
  if (globalBrake > 0.0f) return {grip * wideFric * 0.5f, true};
  return {0.0f, false};
}

CapsuleFriction capsuleFriction2(float grip, float wideFric, bool handBrakeWheelHeld, bool autoShift, float brakeAxis) {
  // Tested first, so a held hand brake grips with automatic gears too.
  if (handBrakeWheelHeld) return {wideFric * grip * 0.5f, true};
  if (autoShift || brakeAxis <= 0.0f) return {0.0f, false};
  return {grip * wideFric * 0.3f * brakeAxis, true};
}

}  // namespace airtime
