// The drivetrain's rules as plain functions: speed limit, drive factor, steer limit, drive build-up and its
// ceiling, gear choice and shift timing, wheel torque and the over-rev cut. VehicleParent applies them to its
// fields; the drive model integrates the pedal over time and is not an engine simulation.
#pragma once

namespace airtime {

// Speed limit (m/s) from the scene's drive ceiling, gear count and gear length; forceMaxSpeed > 0 replaces it.
float speedLimit(float maxDrive, int maxGears, float gearLength, float forceMaxSpeed);
// The speed limit while boosting: burst boosts (type 2) raise it twice as much.
float boostedSpeedLimit(float tempMaxSpeed, bool boosting, float boostPower, int boostType);
// Share of wheel torque per driven wheel, so that many driven wheels do not add up to more total torque.
float driveFactorFor(int drivenWheels);

// Largest steer angle at this speed. A car's halves at 10 m/s; a one-wheeler's also depends on how hard it
// is steered and how fast it slides.
float carSteerLimit(float maxSteer, bool crabSteer, float forwardSpeed);
float oneWheelerSteerLimit(float maxSteer, float forwardSpeed, float steerInput, float sideSpeed);

struct DriveInputs {
  float accel = 0.0f;  // accelConstant
  float forwardSpeed = 0.0f;
  float maxSpeed = 0.0f;
  float maxDrive = 0.0f;  // already divided by the gear length
  int gear = 1;
  bool autoShift = true;
  bool shifting = false;
  bool engineOn = true;
  float delta = 0.0f;  // game milliseconds of this frame
};
// Drive after one frame: it grows with the pedal at a rate that falls with the gear, stops growing at the
// speed limit (except in reverse), drops to 0 when the pedal is let go, and is held under a per-gear ceiling.
float nextDrive(float drive, const DriveInputs& in);
// Steer angle after one frame: it follows its target at steerSpeed, stays inside the steer limit, and is held
// at 0 for the first 50 fixedDelta units after the vehicle appears.
float nextSteer(float steer, float targetSteer, float steerSpeed, float delta, float steerLimit, float spawnTime);

// Gear state: -1 reverse, 0 neutral, 1..maxGears; a shift runs for shiftDelay fixedDelta units.
struct Gearbox {
  int gear = 1;
  bool shifting = false;
  int shiftDir = 0;
  float shiftTimer = 0.0f;
};

struct AutoShiftInputs {
  float forwardSpeed = 0.0f;
  float accelInput = 0.0f;
  float brakeInput = 0.0f;  // negated pedal, -1..0
  bool allDrivenGrounded = true;
  float maxSpeed = 0.0f;
  int maxGears = 6;
  int shiftDelay = 20;
};
// Automatic gears: each gear covers maxSpeed / maxGears; down-shifts follow the speed as it falls, and
// reverse is entered only while rolling backwards with the pedal held back.
void autoShiftGears(Gearbox& box, const AutoShiftInputs& in);
// Manual gears from this frame's shift buttons; a press during a shift changes the gear at once.
void manualShiftGears(Gearbox& box, bool upPressed, bool downPressed, int maxGears, int shiftDelay);
// Ends a shift whose timer has run out; a completed shift never stops in neutral.
void completeShift(Gearbox& box, int maxGears);

// Torque for the driven wheels to share: 60 % of the ceiling during an automatic shift, none during a manual
// one, the drive plus the boost share otherwise.
float wheelTorqueFor(float drive, const Gearbox& box, bool autoShift, float maxDrive, bool boosting,
                     float boostPower);
// Manual gears: true when the drive and speed over-rev the gear (always for forward motion in neutral).
bool overRevs(float drive, float forwardSpeed, int gear, float maxDrive, float maxSpeed, int maxGears);

}  // namespace airtime
