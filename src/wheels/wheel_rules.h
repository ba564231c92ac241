// The wheel's rules as plain functions: the visual spin rate from the simulated wheel, the skid amount a
// wheel slides towards, the visual camber laws, the landing thump and the friction of the friction capsules.
#pragma once

#include <optional>

namespace airtime {

// Degrees per step unit the visible wheel turns at, from the simulated wheel's rpm; shorter steps
// (fixedDelta below 1) spin it faster per unit so the blur looks the same.
float rpmSpinTarget(float rpm, float fixedDelta);

// The burnout rule of the variant wheels, for a wheel that turns (|rpm| > 1) and is not held by the hand brake:
// a wheel spinning faster than its motor pushes follows its rpm as usual; one spinning under torque follows
// the torque instead, slowly (so a burnout shows), and leaves a longitudinal skid under more than half throttle.
struct BurnoutInputs {
  float rpm = 0.0f;
  float motorTorque = 0.0f;
  float fixedDelta = 1.0f;
  bool grounded = true;
  bool driven = false;
  // The vehicle's.
  bool autoShift = true;
  int gear = 1;
  float drive = 0.0f;
  float forwardSpeed = 0.0f;
  float sideSpeed = 0.0f;
  float accelConstant = 0.0f;
};
struct SpinTarget {
  bool keep = false;  // a wheel spinning under torque in the air keeps its last target and rate
  float wheelLerp = 0.0f;
  float wheelLerpAmount = 0.0f;
  float forwardSkid = 0.0f;  // 0: none from this rule
};
SpinTarget burnoutSpinTarget(const BurnoutInputs& in);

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
// The second family's capsules: a hand-brake wheel grips while the hand brake is held; otherwise only a
// manual-gear vehicle's capsules grip, in proportion to the brake axis.
CapsuleFriction capsuleFriction2(float grip, float wideFric, bool handBrakeWheelHeld, bool autoShift, float brakeAxis);

}  // namespace airtime
