// Air control, flips and balance: the torques the player's inputs add in the air and the ones that calm
// unwanted rotation, the flip counter, the balance of one- and two-wheelers on the ground, the angular drag of
// a calm flight, rolling a car back from its side, the extra gravity in the air, the spin sound and tipping
// the nose along the flight path.
#include <cmath>

#include "camera/camera_script.h"
#include "platform/input.h"
#include "platform/world.h"
#include "vehicle/air_rules.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

// The air part of the physics step, after the down-force and before the parking hold.
void VehicleParent::applyAirControl(RigidBody& self) {
  Node& root = node();
  Vector3 v = self.velocity();
  readAirInput();

  Vector3 flat = Vector3{v.x, 0.0f, v.z}.normalized();
  Vector3 forward = root.forward();
  AirSpin spin;
  spin.input = {vertFlipAxis, horFlipAxis, rollFlipAxis};
  spin.rate = angVel;
  spin.maxFlipSpeed = maxFlipSpeed;
  spin.fixedDelta = fixedDelta;
  spin.upDot = upDot;
  spin.rightDot = rightDot;
  spin.forwardDot = forwardDot;
  spin.headingDot = dot(forward, flat);
  spin.flatHeadingDot = dot(Vector3{forward.x, 0.0f, forward.z}.normalized(), flat);
  spin.horizontalSpeedSquared = Vector3{v.x, 0.0f, v.z}.sqrMagnitude();
  spin.crashing = crashing;
  spin.stopFlip = stopFlip;
  spin.stopRules = airStopRulesApply();
  flip = flipTorque(spin);

  updateFlipCounter();

  if (oneGrounded && !crashing) {
    balanceOnGround(self);
  } else {
    // While crashing the flip torque is zero: no input torque and no stop torque.
    self.addRelativeTorque(flip, ForceMode::Acceleration);
    turnVar = 0.0f;
  }
  updateAngularDrag(self);
  rollBackFromSide(self);
}

void VehicleParent::readAirInput() {
  if (ai) {
    horFlipAxis = vertFlipAxis = rollFlipAxis = 0.0f;
    return;
  }
  horFlipAxis = steerInput;
  vertFlipAxis = verticalInput;
  rollFlipAxis = world().input().axis(controls().rollAxisStatic);
}

// The pitch rate is summed once a step with no time factor, so how much rotation a flip takes depends on the
// step length.
void VehicleParent::updateFlipCounter() {
  if (!oneGrounded && !crashing) {
    flipAmount += angVel.x;
    flips = flipCount(flipAmount, flipDegrees);
  } else {
    flipAmount = 0.0f;
    flips = 0;
  }
}

void VehicleParent::balanceOnGround(RigidBody& self) {
  flip = Vector3::zero();
  if (carLayout()) return;
  self.addForce(normalAverage * (-std::max(10.0f, std::fabs(forwardSpeed)) * 0.5f) * fixedDelta,
                ForceMode::Acceleration);
  Vector3 lean = node().inverseTransformDirection(targetLean);
  if (bikeLayout()) balanceBike(self, lean);
  else balanceOneWheeler(self, lean);
  bool steering = steerInput != 0.0f;
  bikeTurn = lerp(bikeTurn, steering ? 1.0f : 0.0f, fixedDelta * (steering ? 0.01f : 0.001f));
  if (bikeLayout()) driveBike(self);
}

// Pitch follows the lean input, roll follows the target lean.
void VehicleParent::balanceBike(RigidBody& self, Vector3 lean) {
  float vi = verticalInput;
  float a = lean.z * std::min(1.0f, std::max(0.1f, std::fabs(vi)) * std::fabs(vi - angVel.x));
  float tx = sign(a) * std::min(0.1f, std::fabs(a));
  float r = -10.0f * lean.x - angVel.z;
  float tz = sign(r) * 0.5f * std::min(std::max(1.0f, velMag * 0.05f), std::fabs(r));
  self.addRelativeTorque(Vector3{tx, 0.0f, tz} * 2.0f * fixedDelta, ForceMode::VelocityChange);
}

// Pitch and roll follow the target lean; steering turns it on the spot.
void VehicleParent::balanceOneWheeler(RigidBody& self, Vector3 lean) {
  float k = steerInput != 0.0f && std::fabs(angVel.y) <= 5.0f
                ? steerInput * std::fabs(maxSpeed * 0.1f / std::max(1.0f, std::fabs(forwardSpeed)) * 0.01f) * 10.0f
                : -angVel.y * 0.05f;
  turnVar = steerSpeed * k;
  float p = 10.0f * lean.z - angVel.x;
  float q = -10.0f * lean.x - angVel.z;
  float off = std::min(1.0f, angle(node().up(), targetLean));
  float reach = std::max(1.0f, velMag * 0.1f);
  float tx = std::min({3.0f, reach, std::fabs(p)}) * sign(p) * off * 0.5f;
  float ty = turnVar * 2.0f * (steerInput == 0.0f ? 1.0f : std::fabs(steerInput));
  float tz = std::min({3.0f, reach, std::fabs(q)}) * sign(q) * off * 0.1f;
  self.addRelativeTorque(Vector3{tx, ty, tz} * 2.0f * fixedDelta, ForceMode::VelocityChange);
}

void VehicleParent::driveBike(RigidBody& self) {
  Node& ground = groundFrame();
  if (forwardSpeed > 0.0f && std::fabs(sideSpeed) < 1.0f) {
    // The forward term is a steady 1 m/s² along the ground, not scaled by the step.
    if (accelConstant != 0.0f || forwardSpeed > 30.0f)
      self.addForce(ground.forward() + ground.right() * (steer * 0.2f) * std::fabs(forwardSpeed) * fixedDelta,
                    ForceMode::Acceleration);
    if (!wheels.empty() && wheels[0]) {
      Vector3 push = ground.right() * (bikeTurn * steerInput * angle(node().up(), normalAverage) * 0.5f *
                                       std::min(1.0f, std::fabs(forwardSpeed) / 70.0f) * fixedDelta);
      self.addForceAtPosition(push, wheels[0]->position(), ForceMode::Acceleration);
    }
  }
  if (allGrounded && std::fabs(sideSpeed) < 1.0f) {
    float turn = steerInput * std::min(0.7f, std::fabs(forwardSpeed * 0.005f / 0.2f)) +
                 std::min(10.0f, std::fabs(sideSpeed)) * 0.1f * -signOrOne(sideSpeed);
    self.addTorque(normalAverage * std::min(0.5f, std::fabs(turn)) * signOrOne(steerInput) * signOrOne(forwardSpeed) *
                       10.0f * fixedDelta,
                   ForceMode::Acceleration);
  }
}

// A calm, level flight turns slowly; everything else turns with the body's own drag.
void VehicleParent::updateAngularDrag(RigidBody& self) {
  bool calm = !oneGrounded && self.angularVelocity().sqrMagnitude() < 1.0f && dot(Vector3::up(), node().up()) > 0.8f &&
              !inWater && !crashing;
  self.setAngularDrag(calm ? 3.0f : initialAngularDrag);
}

void VehicleParent::rollBackFromSide(RigidBody& self) {
  if (!carLayout()) return;
  float k = dot(node().right(), -world().physics().gravity());
  float roll = rollBackTorque(k, self.velocity().sqrMagnitude(), colliding, flipOverFactor, fixedDelta);
  if (roll != 0.0f) self.addRelativeTorque({0.0f, 0.0f, roll}, ForceMode::Acceleration);
}

// A bike on one wheel turns slowly by steering, and holds its heading without.
void VehicleParent::applySlowBikeTurn(RigidBody& self) {
  if (!bikeLayout() || !onlyOneGrounded || std::fabs(forwardSpeed) >= 5.0f) return;
  if (steerInput != 0.0f) {
    self.addTorque(normalAverage * steerInput * 10.0f * fixedDelta, ForceMode::Acceleration);
  } else {
    float yaw = groundFrame().inverseTransformDirection(self.angularVelocity()).y;
    self.addTorque(normalAverage * -yaw * 10.0f, ForceMode::Acceleration);
  }
}

void VehicleParent::applyExtraGravity(RigidBody& self) {
  if (pullsDownInTheAir(oneGrounded, colliding, self.velocity().y, world().physics().gravity().y))
    self.addForce({0.0f, -gravityFactor, 0.0f}, ForceMode::Acceleration);
}

// A whoosh each time the spin axis sweeps past the camera, in the chase view.
void VehicleParent::playSpinSound(RigidBody& self) {
  Node& root = node();
  Vector3 w = self.angularVelocity();
  Vector3 n = w.normalized();
  if (std::fabs(dot(n, root.forward())) > 0.5f) angVelRelative = root.right();
  else if (std::fabs(dot(n, root.right())) > 0.5f) angVelRelative = root.forward();
  else if (std::fabs(dot(n, root.up())) > 0.5f) angVelRelative = root.forward();
  else angVelRelative = root.right();

  Node* cam = controls().cam.get();
  if (!spinWhoosh || !cam) return;
  rotDot = std::fabs(dot(cam->position() - root.position(), angVelRelative));
  CameraScript* chase = chaseCamera();
  if (rotDot > 0.8f && prevRotDot <= 0.8f && w.sqrMagnitude() > 10.0f && !oneGrounded && chase && chase->pos == 0) {
    spinWhoosh->pitch = world().time().timeScale() * std::clamp(std::max(10.0f, w.sqrMagnitude()) / 200.0f, 0.7f, 2.0f);
    spinWhoosh->play();
  }
  prevRotDot = rotDot;
}

// Fades out while the vehicle spins or flies upside down.
void VehicleParent::alignWithFlightPath(RigidBody& self) {
  if (oneGrounded || crashing) return;
  Vector3 v = self.velocity();
  Vector3 across{v.z, 0.0f, -v.x};
  self.addTorque(across * 0.2f * std::max(0.0f, 1.0f - angVelMag) * clamp01(upDot) * fixedDelta, ForceMode::Acceleration);
}

void VehicleParent::updateTargetLean() {
  if (bikeLayout()) {
    targetLean = {0.0f, 0.0f, controls().globalAnalog.x};
    return;
  }
  if (wheels.size() != 1) return;
  if (normalDot <= 0.8f && velMag >= 5.0f) {
    targetLean = normalAverage;  // tilted ground at speed
    return;
  }
  Node& ground = groundFrame();
  float brakeControl = controls().globalBrake;
  float m = std::min(10.0f, std::fabs(forwardSpeed)) * 0.1f * signOrOne(forwardSpeed);
  Vector3 groundUp = ground.up();
  Vector3 base = groundUp * m + Vector3::up() * (1.0f - m) + groundUp * ((dot(Vector3::up(), groundUp) + 1.0f) * 0.5f);
  Vector3 pitch = Vector3::forward() * (-drive) * (brakeControl <= 0.0f ? 0.001f : 0.0f) +
                  Vector3::forward() * brakeControl *
                      (std::min(10.0f, std::fabs(forwardSpeed)) * 0.05f * signOrOne(forwardSpeed));
  Vector3 roll = Vector3::right() * steerInput * std::min(0.8f, std::fabs(forwardSpeed * 0.005f / 0.2f)) *
                     signOrOne(forwardSpeed) +
                 Vector3::right() * (std::min(10.0f, std::fabs(sideSpeed)) * 0.1f * -signOrOne(sideSpeed));
  Vector3 target = (base + ground.transformDirection(pitch + roll)).normalized();
  targetLean = lerp(targetLean, target, delta * 0.01f);
}

}  // namespace airtime
