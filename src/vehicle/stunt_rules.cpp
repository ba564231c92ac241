/*
 * Scores jumps and drifts and sets two sound parameters, all from passed-in values. airValue feeds
 * airScoreGain, whose sum over the frames bankedScore multiplies; driftValue feeds driftScoreGain
 * likewise.
 */
#include "vehicle/stunt_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {

float airValue(float velMag, float airTimer, float airDistance, float airHeight, float upDot) {
  // The height factor runs from 1 upright (upDot 1) to 2 upside down (upDot -1), so a height of 10
  // adds 5 or 10.
  return velMag * 0.1f + airTimer + airDistance * 0.1f + airHeight * 0.5f * ((1.0f - upDot) * 0.5f + 1.0f);
}

float airScoreGain(float airValue, float delta, float angularSpeedSquared, float angVelMag) {
  float gain = delta * (std::min(airValue, 1000.0f) * 0.01f + 0.1f);
  // The cap of 1000 holds for the base gain only; the spin bonus uses the full air value.
  if (angularSpeedSquared >= 1.0f) gain += delta * airValue * angVelMag * 0.02f;
  return gain;
}

float bankedScore(float tempScore, int boostChain) { return tempScore * static_cast<float>(std::max(1, boostChain)); }

float driftValue(float sideSpeed, float forwardSpeed, float velMag, float driftTimer, int boostChain) {
  float slipRatio = std::fabs(sideSpeed) / std::max(0.01f, std::fabs(forwardSpeed));
  // The chain multiplies the duration part alone.
  return slipRatio * velMag * 0.1f + std::min(driftTimer, 1000.0f) * 0.01f * static_cast<float>(std::max(1, boostChain));
}

float driftScoreGain(float driftValue, float delta) { return (driftValue * 0.01f + 0.01f) * delta; }

bool tiltedForReset(float degrees) { return roundHalfEven(degrees) != 0.0f; }

float reverseVolume(float pitch, float volumeFactor, float timeScale) {
  // The ceiling is 0 at time scale 0, which silences the sound, and 1 up to normal speed.
  return pitch * 0.66f * volumeFactor / std::max(0.0001f, timeScale) * std::ceil(timeScale);
}

float clickInterval(float previous, bool grounded, float velMag, float delta) {
  // Standing still on the ground the clicks are as slow as they get.
  float wanted = grounded ? (velMag > 0.0f ? 20.0f / velMag * 20.0f : 200.0f) : previous + delta * 0.01f;
  return clamp(wanted, 20.0f, 200.0f);
}

}  // namespace airtime
