// The wheel's rules as plain functions: the visual spin rate from the simulated wheel, the skid amount a
// wheel slides towards, the visual camber laws, the landing thump and the friction of the friction capsules.
#pragma once

#include <optional>

namespace airtime {

// Degrees per step unit the visible wheel turns at, from the simulated wheel's rpm; shorter steps
// (fixedDelta below 1) spin it faster per unit so the blur looks the same.
float rpmSpinTarget(float rpm, float fixedDelta);

// The skid amount a wheel with this sideways slip (m/s) and longitudinal skid (0..10) moves towards.
// Sideways slip up to 1 alone does not skid; either input halves the weight of the other.
float skidTarget(float sidewaysSlip, float forwardSkid);

// The camber the visible wheel's height y gives under law 1 or 2 with suspension travel s; no value for
// other laws, which leave the camber alone.
std::optional<float> camberFromLaw(int suspensionType, float camberFactor, float suspensionDistance, float y);

// The suspension extension ratio from the distance d to the ground under the wheel: 0 with the wheel at
// the top of its travel, 1 hanging fully out. A wheel without travel always sits at the top.
float compressionFromDistance(float d, float radius, float suspensionDistance);

struct Thump {
  float volume;
  float pitch;
};
// The landing thump grows with the vehicle's speed up to 10 m/s.
Thump landingThump(float velMag, float timeScale, float volumeFactor);

// Friction of a friction capsule: it grips only while the player brakes.
struct CapsuleFriction {
  float friction;
  bool averaged;  // average combine while gripping, minimum (so none at all) otherwise
};
CapsuleFriction capsuleFriction(float grip, float wideFric, float globalBrake);

}  // namespace airtime
