// The air-control rules of the physics step as plain functions: the torque the player's lean, steer and roll
// inputs ask for in the air, the stop torques that calm unwanted rotation, and the flip count. Rates are the
// local angular velocity in rad/s (x pitch, y yaw, z roll); torques are accelerations.
#pragma once

#include "platform/vector.h"

namespace airtime {

struct AirSpin {
  Vector3 input;  // (vertFlipAxis, horFlipAxis, rollFlipAxis)
  Vector3 rate;   // local angular velocity
  float maxFlipSpeed = 10.0f;
  float fixedDelta = 1.0f;
  // World-up components of the vehicle's up, right and forward axes.
  float upDot = 1.0f;
  float rightDot = 0.0f;
  float forwardDot = 0.0f;
  // The vehicle's forward, and its forward laid flat, against the horizontal velocity's direction.
  float headingDot = 0.0f;
  float flatHeadingDot = 0.0f;
  float horizontalSpeedSquared = 0.0f;
  bool crashing = false;
  bool stopFlip = true;
  bool stopRules = true;  // the stop torques apply at all (a variant with dive control leaves them out)
};

// The input asks for a pitch rate of 7 × input and the torque drives towards it with at least 10; a level
// vehicle pitching with no input is braked instead.
float pitchFlipTorque(const AirSpin& s);
// Steering turns the vehicle about its up axis; without it a vehicle flying nose-first is kept from yawing.
float yawFlipTorque(const AirSpin& s);
// The roll input rolls the vehicle; without it a level vehicle is kept from rolling.
float rollFlipTorque(const AirSpin& s);
inline Vector3 flipTorque(const AirSpin& s) { return {pitchFlipTorque(s), yawFlipTorque(s), rollFlipTorque(s)}; }

// Whole flips in the summed pitch rate: the sum grows by the rate once a step, so at 0.01 s steps one count is
// flipDegrees of rotation and at 0.02 s steps twice that. No flips for a flip size of 0 or less.
int flipCount(float flipAmount, float flipDegrees);

// The lean-back torque on a car lying on its side: k is the vehicle's right axis against the upward gravity
// (not normalised), zero unless the car lies on its side, is nearly still and touches something.
float rollBackTorque(float k, float speedSquared, bool colliding, float flipOverFactor, float fixedDelta);

// The extra downward pull in the air stops once the vehicle falls faster than five times the gravity value.
bool pullsDownInTheAir(bool oneGrounded, bool colliding, float verticalSpeed, float gravityY);

}  // namespace airtime
