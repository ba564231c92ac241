/*
 * Turns one step's input, spin and attitude into torques axis by axis, keeping no state between
 * calls. Each axis first tries its input torque while the spin is below maxFlipSpeed, then a stop
 * torque if attitude and flags allow it, and otherwise gives zero. Yaw and roll input torques are
 * scaled by fixedDelta; the pitch torque and the stop torques are not.
 */
#include "vehicle/air_rules.h"

#include <cmath>

#include "platform/mathf.h"

namespace airtime {

namespace {

// Stops a rotation with a torque that grows faster than the rate.
float stopTorque(float rate, float gain) { return -signOrOne(rate) * std::pow(std::fabs(rate), 1.5f) * gain; }

}  // namespace

float pitchFlipTorque(const AirSpin& s) {
  float in = s.input.x;
  float rate = s.rate.x;
  bool level = s.upDot > 0.8f && std::fabs(s.rightDot) < 0.5f;
  // With no input this asks only that the vehicle is level and pitching at all.
  bool calm = in == 0.0f && level && sign(in) != sign(rate);
  if (std::fabs(rate) < s.maxFlipSpeed && !calm) {
    // At input 1 and rate 3 the error is 4 and the torque 16; at rate 6 the error is 1 and the
    // floor of 10 applies.
    float e = in * 7.0f - rate;
    return signOrOne(e) * std::max(10.0f, e * e);
  }
  if (calm && !s.crashing && s.stopFlip && s.stopRules) return s.upDot * stopTorque(rate, 5.0f);
  return 0.0f;
}

float yawFlipTorque(const AirSpin& s) {
  float in = s.input.y;
  float rate = s.rate.y;
  if (in != 0.0f && std::fabs(rate) < s.maxFlipSpeed) return in * 7.0f * s.fixedDelta;
  bool noseFirst = s.headingDot > 0.9f && std::fabs(s.upDot) > 0.5f && s.horizontalSpeedSquared > 25.0f;
  // Also reached with input held at or above maxFlipSpeed, so steering against a fast spin still
  // gets the stop torque.
  if (noseFirst && sign(in) != sign(rate) && !s.crashing && s.stopFlip && s.stopRules)
    return stopTorque(rate, 10.0f) * s.flatHeadingDot;
  return 0.0f;
}

float rollFlipTorque(const AirSpin& s) {
  float in = s.input.z;
  float rate = s.rate.z;
  if (in != 0.0f && std::fabs(rate) < s.maxFlipSpeed) return in * 5.0f * s.fixedDelta;
  bool level = s.upDot > 0.8f && std::fabs(s.forwardDot) < 0.7f && std::fabs(s.rightDot) < 0.5f;
  if (level && sign(in) != sign(rate) && !s.crashing && s.stopFlip && s.stopRules)
    return s.upDot * stopTorque(rate, 10.0f);
  return 0.0f;
}

int flipCount(float flipAmount, float flipDegrees) {
  if (flipDegrees <= 0.0f) return 0;
  // For 360 degrees the divisor is about 628, so a sum of 1300 gives 2.
  return static_cast<int>(std::floor(std::fabs(flipAmount) / (flipDegrees * kDeg2Rad * 100.0f)));
}

float rollBackTorque(float k, float speedSquared, bool colliding, float flipOverFactor, float fixedDelta) {
  if (std::fabs(k) <= 0.9f || speedSquared >= 20.0f || !colliding) return 0.0f;
  return std::fabs(k) * -signOrOne(k) * 0.5f * flipOverFactor * fixedDelta;
}

bool pullsDownInTheAir(bool oneGrounded, bool colliding, float verticalSpeed, float gravityY) {
  // Falling speeds are negative: with gravity at -10 the pull ends at -50.
  return !oneGrounded && !colliding && verticalSpeed > gravityY * 5.0f;
}

}  // namespace airtime
