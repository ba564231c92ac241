// The contact rules of the vehicle as plain functions: when a body contact crashes the vehicle, which objects
// may be touched without crashing, and the level and pick of an impact sound. Normals point from the other
// collider towards the vehicle; the relative velocity is the other side's minus the vehicle's.
#pragma once

#include <string_view>

#include "platform/vector.h"

namespace airtime {

class Random;

inline constexpr int kTouchWithoutCrashLayer = 8;
inline constexpr int kWaterLayer = 4;
// Hundredths of a second without qualifying contacts before another body-impact sound may play.
inline constexpr float kImpactSoundGap = 20.0f;

// A wheel's friction capsule crashes only on a head-on hit faster than hitDieSpeed; any other body contact
// crashes unless it glances away from the vehicle.
bool impactCrashes(bool capsule, Vector3 normal, Vector3 relativeVelocity, float hitDieSpeed);
// Objects tagged "Spikes" or "Dynamic Object", and those on layer 8, are touched without crashing.
bool touchesWithoutCrash(std::string_view tag, int ownerLayer);
// A body resting on something (not "Dynamic Object", not layer 8) with no wheel down has crashed.
bool restingCrashes(float speedSquared, bool oneGrounded, std::string_view tag, int ownerLayer);

// Volume of an impact sound from the squared impact speed.
float impactVolume(float relativeSpeedSquared, float volumeFactor);
// The clip an impact plays: uniform over all but the last of clipCount clips (the only one of a one-clip list).
int impactClipIndex(Random& random, int clipCount);

}  // namespace airtime
