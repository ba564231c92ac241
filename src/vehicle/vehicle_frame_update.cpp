// The frame update of the vehicle controller: control values, speeds, sinking and the drivetrain.
#include <algorithm>

#include "vehicle/vehicle_parent.h"

namespace airtime {

void VehicleParent::onFrame() {
  RigidBody* self = body();
  if (!self) return;
  if (!ai) readFrameControls();

  Vector3 v = self->velocity();
  velMag = v.magnitude();
  angVelMag = self->angularVelocity().magnitude();
  accelConstant = autoShift ? accelInput : gasInput;
  // Unlike the physics step, the frame's brake value leaves brakeFactor out.
  brakeConstant = autoShift ? accelInput : -brakeInput;
  updateSpeedLimit();
  delta = controls().delta;

  Vector3 overGround = v - otherVelocity;
  speedConstant = node().inverseTransformDirection(overGround);
  crabConstant = crabby ? crabby->inverseTransformDirection(overGround) : speedConstant;
  updateSinking();
  if (crabby) {
    Vector3 e = crabby->localEulerAngles();
    crabby->setLocalEulerAngles({e.x, steer, e.z});
  }
  Vector3 speeds = crabSteer ? crabConstant : speedConstant;
  forwardSpeed = speeds.z;
  sideSpeed = speeds.x;
  upSpeed = speeds.y;

  updateSteerLimit();
  integrateDrive();
  if (ignition) {
    selectGear();
    updateWheelTorque();
  } else {
    wheelTorque = 0.0f;
  }
  updateTargetLean();
}

// Water raises the density and it settles back outside; the engine runs as wished (crashes and ToggleIgnition
// change the wish) until the vehicle has sunk past 1.5, where it drowns.
void VehicleParent::updateSinking() {
  if (!canSink) return;
  float change = sinkSpeed * 0.0001f * delta;
  density = inWater ? std::min(2.0f, density + change) : std::max(initialDensity, density - change);
  ignition = density <= 1.5f && wantsToBeOn;
}

void VehicleParent::readFrameControls() {
  VehicleParent::readStepControls();
  accelInput = controls().globalAccel;
}

}  // namespace airtime
