#include "wheels/wheel_rules.h"

#include <cmath>

#include "platform/mathf.h"

namespace airtime {

float rpmSpinTarget(float rpm, float fixedDelta) {
  return (-rpm / 20.75f) * fixedDelta * (5.0f - 4.0f * fixedDelta);
}

float skidTarget(float sidewaysSlip, float forwardSkid) {
  float s = std::fabs(sidewaysSlip);
  if (s <= 1.0f && forwardSkid <= 0.0f) return 0.0f;
  float sideWeight = forwardSkid != 0.0f ? 0.025f : 0.05f;
  // A sideways slip that rounds to a whole metre per second or more halves the longitudinal skid's weight.
  float forwardWeight = roundHalfEven(sidewaysSlip) != 0.0f ? 0.025f : 0.05f;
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
  return clamp((d - radius) / suspensionDistance, 0.0f, 1.0f);
}

Thump landingThump(float velMag, float timeScale, float volumeFactor) {
  float volume = clamp(velMag * 0.1f, 0.0f, 1.0f) * 0.7f;
  float pitch = volume * 0.4f * timeScale + 0.6f;
  return {volume * volumeFactor, pitch};
}

CapsuleFriction capsuleFriction(float grip, float wideFric, float globalBrake) {
  if (globalBrake > 0.0f) return {grip * wideFric * 0.5f, true};
  return {0.0f, false};
}

}  // namespace airtime
