// How the second family's controller stands and flies: which layout rules it follows (a side-by-side
// two-wheeler counts as a car), the lean it balances towards (on a kickstand, or a bike leaning into its
// steering and pedals), and the dive that tips its nose along the flight path.
#include <algorithm>
#include <cmath>

#include "platform/mathf.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {

bool VehicleParent2::carLayout() const { return wheels.size() > 2 || singleAxle; }

bool VehicleParent2::bikeLayout() const { return wheels.size() == 2 && !singleAxle; }

bool VehicleParent2::usesGroundedCenterOfMass() const {
  return susCenterOfMass && oneGrounded && (wheels.size() > 2 || singleAxle || avoidRollOver);
}

void VehicleParent2::updateTargetLean() {
  if (kickstand) {
    targetLean = crashing || !norm ? Vector3::zero() : normalAverage - norm->right() * 0.3f;
    return;
  }
  if (!bikeLayout()) {
    VehicleParent::updateTargetLean();
    return;
  }
  targetLean = lerp(targetLean, bikeLean(), delta * 0.01f);
}

// Upright at a standstill, with the ground as the bike gets going; leaning into the steering (more the faster
// it goes) and against a sideways slide, and pitching with the lean input.
Vector3 VehicleParent2::bikeLean() const {
  const Node& ground = norm ? *norm : node();
  float speed = std::fabs(forwardSpeed);
  float m = std::min(10.0f, speed) * 0.1f;
  Vector3 base = ground.up() * m + Vector3::up() * (1.0f - m);
  Vector3 pitch = Vector3::forward() *
                  ((verticalInput - accelConstant * std::min(0.0f, sign(verticalInput)) * 0.5f) * 0.5f);
  Vector3 turn = Vector3::right() * steerInput * std::min(0.6f, std::fabs(forwardSpeed * 0.005f / 0.2f)) +
                 Vector3::right() * std::min(10.0f, std::fabs(sideSpeed)) * 0.05f * -signOrOne(sideSpeed);
  Vector3 carve = Vector3::right() * std::min(50.0f, speed) * 0.005f * steerInput;
  return (base + ground.transformDirection(pitch + turn + carve)).normalized();
}

void VehicleParent2::alignWithFlightPath(RigidBody& self) {
  if (diveFactor <= 0.0f || oneGrounded || crashing) return;
  Vector3 v = self.velocity();
  Vector3 across{v.z, 0.0f, -v.x};
  self.addTorque(across * 0.1f * diveFactor * std::max(0.0f, diveFactor - angVelMag) * clamp01(upDot) * fixedDelta,
                 ForceMode::Acceleration);
}

}  // namespace airtime
