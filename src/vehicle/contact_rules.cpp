/*
 * Judges body contacts from normal, speed, tag and layer, and sets the loudness and clip of the
 * impact sound.
 */
#include "vehicle/contact_rules.h"

#include <algorithm>

#include "platform/random.h"

namespace airtime {

bool impactCrashes(bool capsule, Vector3 normal, Vector3 relativeVelocity, float hitDieSpeed) {
  // Positive when the two sides are closing. Without relative motion normalized() gives zero, so
  // headOn is 0 and a non-capsule contact still crashes.
  float headOn = dot(normal, relativeVelocity.normalized());
  if (capsule) return headOn > 0.5f && relativeVelocity.magnitude() > hitDieSpeed;
  return headOn > -0.3f;
}

bool touchesWithoutCrash(std::string_view tag, int ownerLayer) {
  return tag == "Spikes" || tag == "Dynamic Object" || ownerLayer == kTouchWithoutCrashLayer;
}

bool restingCrashes(float speedSquared, bool oneGrounded, std::string_view tag, int ownerLayer) {
  return speedSquared < 5.0f && !oneGrounded && tag != "Dynamic Object" && ownerLayer != kTouchWithoutCrashLayer;
}

float impactVolume(float relativeSpeedSquared, float volumeFactor) {
  // The 0.1 minimum holds up to a squared speed of 10; full volume starts at 100.
  return std::clamp(std::max(5.0f, relativeSpeedSquared) / 100.0f, 0.1f, 1.0f) * volumeFactor;
}

int impactClipIndex(Random& random, int clipCount) { return random.range(0, clipCount - 1); }

}  // namespace airtime
