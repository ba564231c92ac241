/*
 * Computes speed and steering limits, drive, steer angle, gear changes and wheel torque from
 * values the caller passes in. Only the Gearbox is changed in place. A shift has two stages:
 * autoShiftGears or manualShiftGears records a direction and a delay, and completeShift changes
 * the gear once the caller has run shiftTimer down to zero. While the shift is pending, nextDrive
 * adds no drive and wheelTorqueFor ignores both drive and boost.
 */
#include "vehicle/drivetrain_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/mathf.h"

namespace airtime {

float speedLimit(float maxDrive, int maxGears, float gearLength, float forceMaxSpeed) {
  if (forceMaxSpeed > 0.0f) return forceMaxSpeed;
  // Works out as gearLength × maxDrive × maxGears × 0.2: 50 for a length of 1, a drive of 50 and 5
  // gears.
  return gearLength * (maxDrive * 0.1f * (static_cast<float>(maxGears) * 0.1f) * 20.0f);
}

float boostedSpeedLimit(float tempMaxSpeed, bool boosting, float boostPower, int boostType) {
  if (!boosting) return tempMaxSpeed;
  // A boostPower of 0.3 raises the limit by 3 %, or 6 % for rule set 2.
  return tempMaxSpeed + tempMaxSpeed * boostPower * 0.1f * (boostType == 2 ? 2.0f : 1.0f);
}

float driveFactorFor(int drivenWheels) {
  int n = std::min(4, drivenWheels);
  // Three driven wheels give 0.89 and four give 0.67, so the factor times the wheel count is about
  // 2.67 for both.
  return n <= 2 ? 1.0f : 2.0f / (static_cast<float>(n) * 0.75f);
}

float carSteerLimit(float maxSteer, bool crabSteer, float forwardSpeed) {
  if (crabSteer) return maxSteer;
  // The limit starts to shrink above a speed of 5: a maxSteer of 30 becomes 7.5 at 20.
  return std::min(maxSteer / std::max(std::fabs(forwardSpeed) * 0.2f, 1.0f), maxSteer);
}

float oneWheelerSteerLimit(float maxSteer, float forwardSpeed, float steerInput, float sideSpeed) {
  float speed = std::fabs(forwardSpeed);
  float lean = steerInput * std::min(0.7f, std::fabs(forwardSpeed * 0.005f / 0.2f)) +
               std::min(10.0f, std::fabs(sideSpeed)) * 0.1f * -signOrOne(sideSpeed);
  // Lean loosens the limit. At speed 20 without side slip, no steer input divides maxSteer by 20,
  // while full input leans 0.5 and divides it by 10.
  float divisor = speed * (std::min(1.0f, speed * 0.05f) - std::fabs(lean));
  return std::min(maxSteer / std::max(divisor, 1.0f), maxSteer);
}

float nextDrive(float drive, const DriveInputs& in) {
  float gearSize = static_cast<float>(std::abs(in.gear));
  // Reverse has no speed test here; the wheels' own limit (30 % of maxSpeed) caps it.
  bool atLimit = in.gear != -1 && std::fabs(in.forwardSpeed) >= std::fabs(in.accel) * in.maxSpeed;
  // Partial accel scales the limit, so half accel stops adding drive at half of maxSpeed. Drive is
  // then held, and only a zero accel resets it.
  if (!in.engineOn || in.accel == 0.0f || atLimit) {
    if (in.accel == 0.0f) drive = 0.0f;
  } else if (!in.shifting) {
    float direction = in.autoShift ? 1.0f : signOrOne(static_cast<float>(in.gear));
    // Higher gears pull less: the gear factor is 0.48 in first and 0.4 in fifth.
    drive += in.accel * 100.0f * (static_cast<float>(in.gear) * -0.02f + 0.5f) * direction * in.delta;
  }
  // The test allows 10 per gear and the clamp 5, so a clamped drive sits above the test and is clamped again.
  if (std::fabs(drive) > in.maxDrive - gearSize * 10.0f && in.engineOn) {
    drive = signOrOne(drive) * std::fabs(in.maxDrive - gearSize * 5.0f);
  }
  return drive;
}

float nextSteer(float steer, float targetSteer, float steerSpeed, float delta, float steerLimit, float spawnTime) {
  steer = lerp(steer, targetSteer, steerSpeed * delta * 0.01f);
  if (std::fabs(steer) > steerLimit) steer = steerLimit * signOrOne(steer);
  // Comes last so that it overrides the blend and the clamp just after spawning.
  if (spawnTime < 50.0f) steer = 0.0f;
  return steer;
}

namespace {

void startShift(Gearbox& box, int direction, int shiftDelay) {
  box.shifting = true;
  box.shiftTimer = static_cast<float>(shiftDelay);
  box.shiftDir = direction;
}

}  // namespace

void autoShiftGears(Gearbox& box, const AutoShiftInputs& in) {
  // Each gear covers one band. With maxSpeed 50 and 5 gears, second gear shifts up above 20 and
  // down below 10.
  float band = in.maxSpeed / static_cast<float>(in.maxGears);
  float speed = in.forwardSpeed;
  float gear = static_cast<float>(box.gear);
  // Four independent tests; each later one sees a shift started by an earlier one.
  if (roundHalfEven(band * gear) < std::ceil(speed) && !box.shifting && box.gear < in.maxGears &&
      roundHalfEven(speed) > 0.0f && in.allDrivenGrounded) {
    startShift(box, 1, in.shiftDelay);
  }
  bool belowLowerBand = std::floor(speed) < roundHalfEven(band * (gear - signOrOne(gear))) && std::ceil(speed) >= 1.0f;
  bool brakingToStop = std::floor(speed) < 2.0f * std::fabs(in.brakeInput) && in.accelInput < 0.0f;
  // Reverse cannot shift lower, and a vehicle rolling backwards under forward accel is kept from
  // dropping a gear.
  if ((belowLowerBand || brakingToStop) && !box.shifting && box.gear >= 0 &&
      !(in.accelInput > 0.0f && roundHalfEven(speed) < 0.0f)) {
    startShift(box, -1, in.shiftDelay);
  }
  // Covers a stopped or backward-rolling vehicle in a higher gear, which belowLowerBand misses
  // because it needs a rounded-up speed of at least 1.
  if (std::floor(speed) < 1.0f && !box.shifting && box.gear > 1) startShift(box, -1, in.shiftDelay);
  if (std::floor(speed) < 0.0f && !box.shifting && box.gear < 1 && in.allDrivenGrounded && in.accelInput > 0.0f) {
    startShift(box, 1, in.shiftDelay);
  }
}

void manualShiftGears(Gearbox& box, bool upPressed, bool downPressed, int maxGears, int shiftDelay) {
  if (!((upPressed && box.gear < maxGears) || (downPressed && box.gear >= 0))) return;
  // A press during a shift moves the gear at once and restarts the delay: two quick up presses
  // from second end in fourth.
  if (box.shifting) box.gear += upPressed ? 1 : -1;
  startShift(box, upPressed ? 1 : -1, shiftDelay);
}

void completeShift(Gearbox& box, int maxGears) {
  if (box.shiftTimer > 0.0f || !box.shifting) return;
  box.gear = std::clamp(box.gear + box.shiftDir, -1, maxGears);
  // Shifts pass over neutral: first going down lands in reverse, and reverse going up lands in
  // first. This needs shiftDir, so it is cleared only afterwards.
  if (box.gear == 0) box.gear = box.shiftDir;
  box.shifting = false;
  box.shiftDir = 0;
  box.shiftTimer = 0.0f;
}

float wheelTorqueFor(float drive, const Gearbox& box, bool autoShift, float maxDrive, bool boosting,
                     float boostPower) {
  if (box.shifting) return autoShift ? maxDrive * 0.6f : 0.0f;
  if (!boosting) return drive;
  // maxDrive × boostPower × (|maxDrive − |gear| × 5| / maxDrive), without dividing by a zero ceiling.
  return drive + boostPower * std::fabs(maxDrive - static_cast<float>(std::abs(box.gear)) * 5.0f);
}

bool overRevs(float drive, float forwardSpeed, int gear, float maxDrive, float maxSpeed, int maxGears) {
  if (gear >= maxGears) return false;
  float g = static_cast<float>(gear);
  float load = std::fabs((drive + forwardSpeed * 0.5f) /
                         (signOrOne(drive) * (maxDrive - g * 5.0f + std::fabs(forwardSpeed) * maxSpeed * 0.001f)));
  // Neutral has a gear ratio of 0: any forward motion with load over-revs it.
  if (gear == 0) return forwardSpeed > 0.0f && load > 0.0f;
  float ratio = std::min(maxSpeed, forwardSpeed) / (maxSpeed / static_cast<float>(maxGears) * g);
  // With maxDrive 50, maxSpeed 50, 5 gears, gear 2 and drive 40, speed 30 gives about 1.33 × 1.5 =
  // 1.99 and over-revs; speed 20 gives 1.22 and does not.
  return load * ratio > 1.7f;
}

}  // namespace airtime
