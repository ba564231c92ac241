// The frame update of the vehicle controller, in its order: control values and speeds, the recovery commands,
// the engine switch, the blob shadow, sinking, the boost, the drivetrain and the engine sound, the stunt
// score, fresh contact flags, the boost's burn, the water crash, the steering wheel and the freewheel clicks.
#include <algorithm>

#include "platform/input.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/stunt_rules.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"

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

  serveRecoveryCommands();
  switchEngineSounds();
  placeShadow();
  updateSinking();
  alignGroundNode();
  updateTargetLean();
  if (crabby) {
    Vector3 e = crabby->localEulerAngles();
    crabby->setLocalEulerAngles({e.x, steer, e.z});
  }
  Vector3 speeds = crabSteer ? crabConstant : speedConstant;
  forwardSpeed = speeds.z;
  sideSpeed = speeds.x;
  upSpeed = speeds.y;

  if (hasEngine && engine) engine->pitch = tempPitch;
  slip = 0.0f;
  startOrStopBoost();

  updateSteerLimit();
  integrateDrive();
  if (ignition) {
    selectGear();
    if (hasEngine) updateEngineSound();
    else updateWheelspin();
    updateWheelTorque();
  } else {
    wheelTorque = 0.0f;
    targetPitch = minPitch;
    tempPitch = minPitch;
  }

  scoreAir();
  scoreDrift();
  refreshContactFlags();
  burnBoost();
  if (inWater && !oneGrounded && canCrash) crashing = true;
  turnSteeringWheel();
  playFreewheelClicks();
}

void VehicleParent::readFrameControls() {
  VehicleParent::readStepControls();
  accelInput = controls().globalAccel;
}

// Water raises the density and it settles back outside; the engine runs as wished (crashes and ToggleIgnition
// change the wish) until the vehicle has sunk past 1.5, where it drowns.
void VehicleParent::updateSinking() {
  if (!canSink) return;
  float change = sinkSpeed * 0.0001f * delta;
  density = inWater ? std::min(2.0f, density + change) : std::max(initialDensity, density - change);
  ignition = density <= 1.5f && wantsToBeOn;
}

void VehicleParent::serveRecoveryCommands() {
  const ControlValues& c = controls();
  Input& input = world().input();
  if (debugTeleport && (input.axis(c.changeCamPosButtonStatic) < 0.0f || input.pressed(c.respawnButtonStatic)))
    teleportToSpawn();
  if (!resetRotation || !input.pressed(c.resetButtonStatic)) return;
  Vector3 e = node().eulerAngles();
  if (tiltedForReset(e.x) || tiltedForReset(e.z)) resetUpright();
}

void VehicleParent::teleportToSpawn() {
  RigidBody& self = *body();
  self.movePosition(controls().spawnPoint);
  self.moveRotation(look(controls().spawnRot, Vector3::up()));
  self.setVelocity(Vector3::zero());
  self.setAngularVelocity(Vector3::zero());
  crashing = false;
  DropStunts();
}

// Back on its wheels a metre above the last height it drove at, on the spawn point's line.
void VehicleParent::resetUpright() {
  RigidBody& self = *body();
  self.moveRotation(look(controls().spawnRot, Vector3::up()));
  Vector3 p = node().position();
  self.movePosition({controls().spawnPoint.x, lastValidYPos + 1.0f, p.z});
  self.setAngularVelocity(Vector3::zero());
  self.setVelocity(Vector3::zero());
  crashing = false;
  DropStunts();
}

// The boost sounds follow the engine; with the engine off the pedal does nothing.
void VehicleParent::switchEngineSounds() {
  if (!hasEngine) return;
  if (ignition) {
    if (engine) engine->setEnabled(true);
    if (canBoost) {
      if (boostSnd) boostSnd->setEnabled(true);
      if (boostStartSource) boostStartSource->setEnabled(true);
    }
  } else {
    if (canBoost) {
      if (boostSnd) boostSnd->setEnabled(false);
      if (boostStartSource) boostStartSource->setEnabled(false);
    }
    accelConstant = 0.0f;
  }
}

// The same pass over the wheels as the physics step's, so that the scoring and the boost of this frame see
// fresh flags even when no physics step ran since the last frame.
void VehicleParent::refreshContactFlags() {
  clearContactFlags();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = i < wheelColliders.size() ? wheelColliders[i].get() : nullptr;
    auto* roles = wheels[i] ? wheels[i]->getComponent<CarWheelColScript>() : nullptr;
    if (!wheel || !roles) continue;
    bool grounded = !wheelsReportOldPlace_ && wheel->isGrounded();
    if (grounded) wheelGroundedInFrame();
    countWheelContact(*roles, grounded);
  }
}

void VehicleParent::turnSteeringWheel() {
  if (!steeringWheel) return;
  Vector3 e = steeringWheel->localEulerAngles();
  steeringWheel->setLocalEulerAngles({e.x, e.y, steer});
}

}  // namespace airtime
