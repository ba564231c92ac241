// The drivetrain of the vehicle controller: speed limit, steer limit and angle, drive build-up, gear choice,
// shift completion and wheel torque. All but the shift completion run in the frame update.
#include "platform/input.h"
#include "platform/world.h"
#include "vehicle/drivetrain_rules.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

namespace {

Gearbox gearboxOf(const VehicleParent& v) { return {v.gear, v.shifting, v.shiftDir, v.shiftTimer}; }

void store(VehicleParent& v, const Gearbox& box) {
  v.gear = box.gear;
  v.shifting = box.shifting;
  v.shiftDir = box.shiftDir;
  v.shiftTimer = box.shiftTimer;
}

}  // namespace

void VehicleParent::updateSpeedLimit() { maxSpeed = boostedSpeedLimit(tempMaxSpeed, boosting, boostPower, boostType); }

void VehicleParent::updateSteerLimit() {
  tempSteer = wheels.size() >= 2 ? carSteerLimit(maxSteer, crabSteer, forwardSpeed)
                                 : oneWheelerSteerLimit(maxSteer, forwardSpeed, steerInput, sideSpeed);
  targetSteer = tempSteer * steerInput;
}

void VehicleParent::integrateDrive() {
  DriveInputs in;
  in.accel = accelConstant;
  in.forwardSpeed = forwardSpeed;
  in.maxSpeed = maxSpeed;
  in.maxDrive = maxDrive;
  in.gear = gear;
  in.autoShift = autoShift;
  in.shifting = shifting;
  in.engineOn = ignition;
  in.delta = delta;
  drive = nextDrive(drive, in);
  steer = nextSteer(steer, targetSteer, steerSpeed, steerFollowDelta(), tempSteer, spawnTime);
}

void VehicleParent::selectGear() {
  Gearbox box = gearboxOf(*this);
  if (autoShift) {
    AutoShiftInputs in;
    in.forwardSpeed = forwardSpeed;
    in.accelInput = accelInput;
    in.brakeInput = brakeInput;
    in.allDrivenGrounded = allDrivenGrounded;
    in.maxSpeed = maxSpeed;
    in.maxGears = maxGears;
    in.shiftDelay = shiftDelay;
    autoShiftGears(box, in);
  } else {
    Input& input = world().input();
    manualShiftGears(box, input.pressed(controls().upShiftButtonStatic), input.pressed(controls().downShiftButtonStatic),
                     maxGears, shiftDelay);
  }
  store(*this, box);
}

void VehicleParent::finishShift() {
  Gearbox box = gearboxOf(*this);
  completeShift(box, maxGears);
  store(*this, box);
}

void VehicleParent::updateWheelTorque() {
  wheelTorque = wheelTorqueFor(drive, gearboxOf(*this), autoShift, maxDrive, boosting, boostPower);
  if (!autoShift && overRevs(drive, forwardSpeed, gear, maxDrive, maxSpeed, maxGears)) {
    drive = 0.0f;
    wheelTorque = 0.0f;
  }
}

}  // namespace airtime
