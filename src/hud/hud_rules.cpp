/*
 * Pure functions that turn vehicle and screen values into units, scales, fills and colours,
 * keeping nothing between calls. Most colour results are goals that the meters blend towards over
 * several frames; the engine-speed colour is set outright.
 */
#include "hud/hud_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {
namespace {

// Adds one amount to all three channels without clamping, and replaces the alpha of c with 1.
Color shifted(Color c, float by) { return {c.r + by, c.g + by, c.b + by, 1.0f}; }

}  // namespace

DisplayUnits displayUnits(bool metric) {
  if (metric) return {1.0f, " m", 3.599f};
  return {1.094f, " yds", 2.237f};
}

float shadowScale(int screenWidthPixels) {
  if (screenWidthPixels <= 0) return 2.0f;  // no picture yet: as the smallest screen
  // A width of 1280 gives 1.5; 3840 would give 0.5 and is held at 1.
  return clamp(1920.0f / static_cast<float>(screenWidthPixels), 1.0f, 2.0f);
}

bool isComboBoostType(int boostType) { return boostType == 1 || boostType == 3; }

float boostTypeConstant(int boostType, float boost, bool boosting) {
  bool slowRefill = boostType == 1 || boostType == 2 || boostType == 4;
  if (!slowRefill || boost == 1.0f) return 0.0f;
  return boosting ? 0.0f : -1.0f;
}

Color boostMeterGoal(Color initial, bool boosting, float timeSin, float boostTypeConstant) {
  if (boosting) return shifted(initial, 0.05f + std::fabs(timeSin) * 0.05f);
  return shifted(initial, boostTypeConstant * 0.05f);
}

Color comboMeterGoal(Color initial, float tempBoost, float timeSin) {
  if (tempBoost != 1.0f) return shifted(initial, -0.2f);
  return shifted(initial, -0.15f + std::fabs(timeSin) * 0.05f);
}

Color meterBackGoal(bool boosting) {
  return boosting ? Color{0.5f, 0.52f, 0.6f, 0.7f} : Color{0.4f, 0.42f, 0.5f, 0.7f};
}

float engineSpeedFill(float pitch, float minPitch, float maxPitch, float timeScale) {
  float range = maxPitch * timeScale - minPitch * timeScale;
  if (range == 0.0f) return 0.0f;  // one pitch for every engine speed: nothing to show
  // Not clamped. With pitches 0.5 to 1.5 and a time scale of 0.5 the range is 0.5, so a pitch of
  // 0.5 fills (0.5 - 0.25) / 0.5 = 0.5.
  return (pitch - minPitch * timeScale) / range;
}

Color engineSpeedColor(float fill, float timeSin) {
  // A fill of 0 gives red 0 and green 1.3; a fill of 1 gives red 1.2 and green 0.3, the least
  // green can reach.
  return {fill * 1.2f, std::max(1.2f - fill, 0.2f) + 0.1f, fill * timeSin * 0.1f + 0.1f, 1.0f};
}

}  // namespace airtime
