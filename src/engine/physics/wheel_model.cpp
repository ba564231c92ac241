#include "engine/physics/wheel_model.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {
namespace {

// Floors that keep a wheel or body set to zero mass or size from dividing by zero.
constexpr float kMinInertia = 1e-4f;    // kg·m²
constexpr float kMinMass = 1e-3f;       // kg
constexpr float kMinSlipScale = 1e-3f;  // m/s
// The share of its creep a gripping tyre wins back each step: small enough not to ring.
constexpr float kCreepRecovery = 0.2f;

float clampMagnitude(float value, float limit) { return clamp(value, -limit, limit); }

// force / grip, with no grip meaning no force.
float gripUsed(float force, float grip) { return grip > 0.0f ? force / grip : 0.0f; }

// Slip in a curve's own scale is slip over this.
float slipScale(const WheelFrictionCurve& curve) { return std::max(curve.extremumSlip, kMinSlipScale); }

// The spin after the motor and the wheel's own damping. The damping is taken implicitly, so even a light wheel
// with a strong damper only slows.
float drivenSpin(const WheelSpec& wheel, float angularVelocity, float step) {
  float inertia = wheel.inertia();
  return (angularVelocity + wheel.motorTorque * step / inertia) / (1.0f + wheel.dampingRate * step / inertia);
}

struct ForwardStep {
  float force;
  float angularVelocity;
};

// The forward force, at most `limit`, that leaves no forward slip at the end of the step, and the spin that goes
// with it. spin: after motor and damping; speed: the patch's forward speed at the end of the step without the
// tyre; mass: the patch's forward mass.
ForwardStep solveForward(const WheelSpec& wheel, float spin, float speed, float mass, float limit, float step) {
  float inertia = wheel.inertia();
  float r = wheel.radius;
  float brake = std::max(wheel.brakeTorque, 0.0f);

  // First the wheel held still: the tyre stops the patch, and the brake must hold the wheel against its own spin
  // and the tyre's pull.
  float lockedForce = clampMagnitude(-speed * mass / step, limit);
  float holdTorque = -inertia * spin / step + lockedForce * r;
  if (std::fabs(holdTorque) <= brake) return {lockedForce, 0.0f};

  // The brake slips: it pulls with all it has towards a stop while the tyre works against the wheel and the
  // patch together.
  float braked = spin + sign(holdTorque) * brake * step / inertia;
  float slip = braked * r - speed;
  float together = 1.0f / (r * r / inertia + 1.0f / mass);
  float force = clampMagnitude(slip * together / step, limit);
  return {force, braked - force * r * step / inertia};
}

}  // namespace

float suspensionForce(const JointSpring& spring, float suspensionDistance, float compression, float compressionSpeed) {
  float rest = spring.targetPosition * suspensionDistance;
  return std::max(spring.spring * (compression - rest) + spring.damper * compressionSpeed, 0.0f);
}

float WheelSpec::inertia() const { return std::max(0.5f * mass * radius * radius, kMinInertia); }

TyreStep stepGroundedWheel(const WheelSpec& wheel, float angularVelocity, const PatchMotion& patch, float step) {
  TyreStep out;
  out.forwardSlip = angularVelocity * wheel.radius - patch.forwardSpeed;
  out.sidewaysSlip = patch.sidewaysSpeed;

  float forwardDepth = out.forwardSlip / slipScale(wheel.forwardFriction);
  float sidewaysDepth = out.sidewaysSlip / slipScale(wheel.sidewaysFriction);
  float depth = std::hypot(forwardDepth, sidewaysDepth);
  bool sliding = depth > 1.0f;
  // Each curve read at that depth, and at its extremum while the tyre grips.
  float readAt = std::max(depth, 1.0f);
  float forwardGrip = wheel.forwardFriction.evaluate(readAt * slipScale(wheel.forwardFriction));
  float sidewaysGrip = wheel.sidewaysFriction.evaluate(readAt * slipScale(wheel.sidewaysFriction));
  if (sliding) {
    forwardGrip *= std::fabs(forwardDepth) / depth;
    sidewaysGrip *= std::fabs(sidewaysDepth) / depth;
  }

  float forwardMass = std::max(patch.forwardMass, kMinMass);
  float sidewaysMass = std::max(patch.sidewaysMass, kMinMass);
  float spin = drivenSpin(wheel, angularVelocity, step);
  // Where the patch would be going at the end of the step without the tyre.
  // ... shifted so that the tyre aims to win back part of what it has crept.
  float forwardSpeed = patch.forwardSpeed + patch.forwardLoad * step / forwardMass -
                       (sliding ? 0.0f : patch.forwardCreep * kCreepRecovery / step);
  float sidewaysSpeed = patch.sidewaysSpeed + patch.sidewaysLoad * step / sidewaysMass +
                        (sliding ? 0.0f : patch.sidewaysCreep * kCreepRecovery / step);
  float sideways = clampMagnitude(-sidewaysSpeed * sidewaysMass / step, sidewaysGrip);
  ForwardStep forward = solveForward(wheel, spin, forwardSpeed, forwardMass, forwardGrip, step);

  if (!sliding) {
    float fx = gripUsed(forward.force, forwardGrip);
    float fy = gripUsed(sideways, sidewaysGrip);
    float used = fx * fx + fy * fy;
    if (used > 1.0f) {
      // The two together ask for more than the tyre has: shrink both onto the ellipse, and solve the spin again
      // for the smaller forward force.
      float shrink = 1.0f / std::sqrt(used);
      sideways *= shrink;
      forward = solveForward(wheel, spin, forwardSpeed, forwardMass, std::fabs(forward.force) * shrink, step);
    }
  }
  out.forwardForce = forward.force;
  out.sidewaysForce = sideways;
  out.angularVelocity = forward.angularVelocity;
  out.gripping = !sliding;
  return out;
}

float stepAirborneWheel(const WheelSpec& wheel, float angularVelocity, float step) {
  float spin = drivenSpin(wheel, angularVelocity, step);
  return moveTowards(spin, 0.0f, std::max(wheel.brakeTorque, 0.0f) * step / wheel.inertia());
}

float rpmFromAngularVelocity(float radiansPerSecond) { return radiansPerSecond * 60.0f / (2.0f * kPi); }

}  // namespace airtime
