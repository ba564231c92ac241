// One wheel's physics for one fixed step, apart from the scene: the suspension's push, the tyre's grip and the
// wheel's spin. WheelCollider finds what lies under the wheel, feeds it in here and applies what comes back.
//
// The tyre is solved for the step as a whole rather than pushed by the curve alone: a tyre's slip stiffness is
// so high against the wheel's small inertia that an explicit force would flip the slip's sign every step. So
// each force is the one that brings the slip at the patch to zero by the end of the step, counting the
// wheel's motor, brake and damping and the body's gravity, and no more than the tyre's grip:
// - the slip's depth is its length measured in each curve's own scale: forward slip over the forward extremum
//   slip and sideways slip over the sideways one, taken together; both curves are read at that depth;
// - up to depth 1 the tyre grips like static friction, with each curve's peak as its most: the two forces
//   together stay inside the ellipse with those peaks as its half-axes;
// - beyond it the tyre slides: the grip the curves give lies against the slip, shared out between forward and
//   sideways as the scaled slip is, so a locked wheel has little sideways grip left.
#pragma once

#include "platform/wheel_collider.h"

namespace airtime {

// The suspension's push along the contact normal in newtons, never pulling: the spring from its rest point at
// targetPosition of the travel, plus the damper on the compression speed.
// compression: how far the wheel is pushed in from hanging fully out, m; compressionSpeed: its rate, m/s.
float suspensionForce(const JointSpring& spring, float suspensionDistance, float compression, float compressionSpeed);

// The wheel as the tyre and spin need it: its settings and this step's torques.
struct WheelSpec {
  float radius = 0.5f;
  float mass = 20.0f;
  float dampingRate = 0.25f;  // N·m of drag on the spin per rad/s
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;

  // A solid disc's, kg·m².
  float inertia() const;
};

// How the body moves over the ground at the contact patch as the step begins, along the tyre's forward and
// sideways directions, and how it answers a push there.
struct PatchMotion {
  float forwardSpeed = 0.0f;  // m/s
  float sidewaysSpeed = 0.0f;
  // The known forces along the ground on the part of the body this wheel holds (its share of the weight), N.
  float forwardLoad = 0.0f;
  float sidewaysLoad = 0.0f;
  // Force over change of the patch's speed, kg: the mass the tyre moves there. Too little only slows how fast
  // the tyre stops a slip; too much makes it overshoot, so callers err low.
  float forwardMass = 1.0f;
  float sidewaysMass = 1.0f;
  // How far the tyre has crept over the ground while gripping, m: along forward, the tyre's surface ahead of
  // the ground; sideways, the patch to the side. A gripping tyre pulls a fraction of it back each step, so a
  // force it cannot know about (a slope taken by other wheels, a push) does not let the car creep away.
  float forwardCreep = 0.0f;
  float sidewaysCreep = 0.0f;
};

struct TyreStep {
  float forwardForce = 0.0f;  // N on the body along forward; the ground takes the opposite
  float sidewaysForce = 0.0f;
  float forwardSlip = 0.0f;   // m/s as the step began: wheel surface speed minus forward ground speed
  float sidewaysSlip = 0.0f;  // m/s as the step began: sideways ground speed
  float angularVelocity = 0.0f;  // rad/s at the end of the step, positive rolling forward
  bool gripping = false;         // within the tyre's grip, not sliding
};

// A wheel pressing on the ground: its tyre forces for the step and its spin after it.
TyreStep stepGroundedWheel(const WheelSpec& wheel, float angularVelocity, const PatchMotion& patch, float step);
// A wheel touching nothing: its spin after the step.
float stepAirborneWheel(const WheelSpec& wheel, float angularVelocity, float step);

float rpmFromAngularVelocity(float radiansPerSecond);

}  // namespace airtime
