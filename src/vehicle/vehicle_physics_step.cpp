// The physics step of the vehicle controller on the ground: contact flags and the averaged ground normal,
// moving ground, the crash on a hard wheel impact, motor, brakes and steer angle per wheel, the parking hold,
// the grounded assists, the friction material, the centre of mass and the downhill push. The air control and
// balance it calls in between live in vehicle_air_control.cpp.
#include <algorithm>
#include <cmath>

#include "camera/camera_script.h"
#include "platform/input.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/ground_rules.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

void VehicleParent::onPhysicsStep() {
  RigidBody* self = body();
  if (!self) return;
  Node& root = node();

  if (!ai) readStepControls();
  else deriveControlEdges();

  Vector3 v = self->velocity();
  velMag = v.magnitude();
  angVel = root.inverseTransformDirection(self->angularVelocity());
  accelConstant = autoShift ? accelInput : gasInput;
  brakeConstant = autoShift ? accelInput : -brakeInput * brakeFactor;
  updateSpeedLimit();

  fixedDelta = controls().fixedDelta;
  normalDot = dot(normalAverage, Vector3::up());
  upDot = root.up().y;
  rightDot = root.right().y;
  forwardDot = root.forward().y;
  spawnTime += fixedDelta;

  alignGroundNode();
  countDownTimers();
  updateSoundDistance();
  finishShift();

  // Body colliders slide almost freely while driving and grip while crashing.
  if (fricMat) {
    fricMat->dynamicFriction = crashing ? 0.2f : 0.01f;
    fricMat->staticFriction = crashing ? 0.3f : 0.02f;
  }
  self->setCenterOfMass(usesGroundedCenterOfMass() ? groundedCenterOfMass : startCenterOfMass);
  applyDownForce(*self);
  applyAirControl(*self);
  updateParkingHold(v);

  resetContactFlags();
  findGroundContacts();

  balanceGrounded = false;
  normalAverage = Vector3::zero();
  otherVelocity = Vector3::zero();
  if (oneGrounded) camRoll = true;
  else if (self->angularDrag() >= 3.0f) camRoll = false;
  driveWheels(*self);
  if (normalAverage != Vector3::zero()) lastNormal = normalAverage;

  applyDriftTorque(*self);
  applySteeringAssists(*self);
  applyExtraGravity(*self);
  applyCrashState();
  playSpinSound(*self);
  alignWithFlightPath(*self);
  // A nose-down vehicle may be running down a slope along the track.
  if (root.rotation().x > 0.0f && pushesDownhill()) AddSpeed();
}

void VehicleParent::readStepControls() {
  const ControlValues& c = controls();
  Input& input = world().input();
  gasInput = c.globalAccel;
  brakeInput = -c.globalBrake;
  verticalInput = c.globalAnalog.x;
  boostButton = input.held(c.boostButtonStatic);
  boostButtonDown = input.pressed(c.boostButtonStatic);
  boostButtonUp = input.released(c.boostButtonStatic);
  ebrakeInput = c.globalBrake;
  ebrakeButton = c.globalBrake > 0.0f;
  ebrakeButtonDown = input.pressed(c.ebrakeButtonStatic);
}

// Whoever drives the vehicle instead of the player sets the held states; the edges follow from them.
void VehicleParent::deriveControlEdges() {
  ebrakeButtonDown = ebrakeButton && !ebrakePrev;
  boostButtonDown = boostButton && !boostButtonPrev;
  boostButtonUp = !boostButton && boostButtonPrev;
  boostButtonPrev = boostButton;
  ebrakePrev = ebrakeButton;
}

void VehicleParent::alignGroundNode() {
  if (!norm) return;
  Node& root = node();
  if (oneGrounded && dot(norm->forward(), root.forward()) > 0.5f) {
    // The ground normal turned the way that takes the node's up to its forward gives the slope's rise.
    Vector3 rise = angleAxis(90.0f, norm->right()) * normalAverage;
    Vector3 ahead = root.forward();
    norm->setRotation(look({ahead.x, rise.y, ahead.z}, normalAverage));
  } else {
    norm->setRotation(root.rotation());
  }
}

void VehicleParent::countDownTimers() {
  if (wheels.size() <= 2) crabSteer = false;
  ebrakeTimer = std::max(0.0f, ebrakeTimer - fixedDelta);
  groundedTimer += fixedDelta;
  colTime = std::max(0.0f, colTime - fixedDelta);
  if (shifting) shiftTimer -= fixedDelta;
  if (std::fabs(forwardSpeed) < 1.0f) ebrakeTimer = 0.0f;
}

CameraScript* VehicleParent::chaseCamera() const {
  return camFollow ? camFollow->getComponent<CameraScript>() : nullptr;
}

// The chase camera sets the level for the vehicle it follows; any other vehicle sets its own.
void VehicleParent::updateSoundDistance() {
  CameraScript* camera = chaseCamera();
  if (!camera || !camFollow || camera->target == &node()) return;
  volumeFactor = soundDistanceFactor(distance(node().position(), camFollow->position()));
}

void VehicleParent::applyDownForce(RigidBody& self) {
  bool pressed = carLayout() || (bikeLayout() && allGrounded && std::fabs(verticalInput) < 0.5f);
  if (!oneGrounded || !pressed) return;
  float along = node().inverseTransformDirection(self.velocity()).z;
  downForce = std::fabs(along) * 0.5f * downForceFactor;
  self.addRelativeForce({0.0f, -downForce, 0.0f}, ForceMode::Acceleration);
  // Only a negative factor (lift) pitches the vehicle.
  self.addRelativeTorque({std::min(0.0f, downForce) * along, 0.0f, 0.0f}, ForceMode::Acceleration);
}

void VehicleParent::updateParkingHold(Vector3 velocity) {
  stopBrake = parkingHold(stopBrake, (velocity - otherVelocity).sqrMagnitude(), accelConstant, ebrakeButton, normalDot);
}

void VehicleParent::resetContactFlags() {
  bool wasOnGround = oneGrounded;
  // The ground contact of the previous physics step, not of a frame update in between: the frame update
  // re-reads the wheels after the step in which they landed, and a landing must not count as an impact.
  wasGrounded = groundedInLastStep_;
  clearContactFlags();
  steerGrounded = false;
  inAirPrev = !wasOnGround;
  allWheelsPopped = true;
}

void VehicleParent::findGroundContacts() {
  lastStepImpact_ = stepImpact_;
  stepImpact_ = 0.0f;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = i < wheelColliders.size() ? wheelColliders[i].get() : nullptr;
    auto* roles = wheels[i] ? wheels[i]->getComponent<CarWheelColScript>() : nullptr;
    if (!wheel || !roles) continue;
    CarWheelScript* visual = roles->visualWheel ? roles->visualWheel->getComponent<CarWheelScript>() : nullptr;
    if (!visual || !visual->popped) allWheelsPopped = false;
    bool grounded = !wheelsReportOldPlace_ && wheel->isGrounded();
    if (grounded) {
      wheelTouchesGround(*wheel);
      groundedTimer = 0.0f;
      if (roles->steered) steerGrounded = true;
    }
    countWheelContact(*roles, grounded);
  }
  groundedInLastStep_ = oneGrounded;
  // The wheel colliders look for the ground after the controller's step, where the vehicle now is.
  wheelsReportOldPlace_ = false;
}

void VehicleParent::clearContactFlags() {
  allGrounded = true;
  allDrivenGrounded = true;
  oneDrivenGrounded = false;
  oneGrounded = false;
  onlyOneGrounded = false;
  oneEBrakeGrounded = false;
}

void VehicleParent::countWheelContact(const CarWheelColScript& roles, bool grounded) {
  if (!grounded) {
    allGrounded = false;
    if (roles.driven) allDrivenGrounded = false;
    return;
  }
  // Stays true only while exactly one wheel has been found on the ground.
  onlyOneGrounded = !oneGrounded;
  if (roles.driven) oneDrivenGrounded = true;
  oneGrounded = true;
  if (roles.ebrake) oneEBrakeGrounded = true;
}

void VehicleParent::wheelTouchesGround(WheelCollider& wheel) {
  WheelHit hit;
  if (!wheel.getGroundHit(hit)) return;
  RigidBody* self = body();
  float impact = wheelImpactSpeed(velMag, hit.normal, self ? self->velocity() : Vector3::zero());
  stepImpact_ = std::max(stepImpact_, impact);
  // A wheel that meets a face crashes the vehicle; a landing, however hard, does not.
  if (!canCrash || !wheelImpactCrashes(impact, lastStepImpact_, wasGrounded, hitDieSpeed)) return;
  if (!crashing && crashSnd) {
    crashSnd->pitch = world().time().timeScale();
    crashSnd->volume = crashSoundVolume(upSpeed, hitDieSpeed);
    crashSnd->play();
  }
  crashing = true;
}

void VehicleParent::driveWheels(RigidBody& self) {
  Vector3 runningNormal;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = i < wheelColliders.size() ? wheelColliders[i].get() : nullptr;
    auto* roles = wheels[i] ? wheels[i]->getComponent<CarWheelColScript>() : nullptr;
    if (wheel && roles) driveWheel(i, *wheel, *roles, runningNormal, self);
  }
}

void VehicleParent::driveWheel(std::size_t index, WheelCollider& wheel, CarWheelColScript& roles,
                               Vector3& runningNormal, RigidBody& self) {
  roles.steered = crabSteer ? true : roles.initialSteered;
  roles.inverseSteer = crabSteer ? false : roles.initialInverseSteer;

  WheelHit hit;
  bool hasHit = wheel.getGroundHit(hit);
  if (hasHit) {
    if (hit.collider && hit.collider->node().tag() != "Roll Camera") camRoll = false;
    RigidBody* ground = hit.collider ? hit.collider->attachedRigidBody() : nullptr;
    if (ground) otherVelocity = blendGroundVelocity(otherVelocity, ground->pointVelocity(hit.point), index == 0);
    normalAverage = (runningNormal + hit.normal).normalized();
  } else {
    normalAverage = runningNormal.normalized();
  }
  runningNormal = normalAverage;

  bool grounded = wheel.isGrounded();
  // A car standing on some wheels with another close above the ground is balanced, not tipping over.
  if (oneGrounded && !allGrounded && carLayout() && !grounded) {
    Node& w = wheel.node();
    RaycastHit probe;
    if (world().physics().raycast(w.position(), -w.up(), probe, std::min(2.0f, susMax * 4.0f), kAllLayers, &self))
      balanceGrounded = true;
  }

  setWheelTorques(wheel, roles, grounded);
  if (roles.steered) wheel.steerAngle = (roles.inverseSteer ? -1.0f : 1.0f) * steer;
  shapeTyreFriction(index, wheel, roles, hasHit ? &hit : nullptr);
}

void VehicleParent::setWheelTorques(WheelCollider& wheel, const CarWheelColScript& roles, bool grounded) {
  int wheelCount = static_cast<int>(wheels.size());
  float radius = wheel.radius;
  if (roles.driven && ignition) {
    bool allowed = motorAllowed(wheelCount, forwardSpeed, accelConstant, maxSpeed, gear, autoShift);
    wheel.motorTorque = allowed && (grounded || !onlyOneGrounded)
                            ? motorTorque(roles.invert, wheelTorque, accelConstant, driveFactor, radius)
                            : 0.0f;
  }
  if (!ignition) wheel.motorTorque = 0.0f;

  if (brakedAgainstMotion(wheel, roles)) {
    wheel.motorTorque = 0.0f;
    wheel.brakeTorque = serviceBrakeTorque(brakeConstant, brake, forwardSpeed, radius);
  } else {
    wheel.brakeTorque = 0.0f;
  }

  bool handBrake = ebrakeButton || ebrakeTimer > 0.0f || stopBrake;
  if (ebrakeButton) ebrakeTimer = kHandBrakeHold;
  if (!handBrake) return;
  if (roles.ebrake) {
    wheel.motorTorque = 0.0f;
    wheel.brakeTorque = handBrakeTorque(brake, radius, carLayout(), forwardSpeed, grounded);
  } else if (!oneEBrakeGrounded && wheelCount > 1 && oneGrounded) {
    // No hand-brake wheel holds the vehicle, so the others do.
    wheel.motorTorque = 0.0f;
    wheel.brakeTorque = holdBrakeTorque(brake, radius);
  }
}

bool VehicleParent::brakedAgainstMotion(WheelCollider& wheel, const CarWheelColScript& roles) const {
  ServiceBrakeInputs in;
  in.rollingRpm = (roles.invert ? -1.0f : 1.0f) * wheel.rpm();
  in.tipping = onlyOneGrounded && !allDrivenGrounded && bikeLayout();
  in.accelConstant = accelConstant;
  in.brakeConstant = brakeConstant;
  in.autoShift = autoShift;
  in.handBrakeWheel = roles.ebrake;
  in.handBrakeActive = ebrakeButtonDown || ebrakeTimer > 0.0f;
  in.ignition = ignition;
  return airtime::brakedAgainstMotion(in);
}

void VehicleParent::shapeTyreFriction(std::size_t, WheelCollider&, CarWheelColScript&, const WheelHit*) {}

void VehicleParent::applyDriftTorque(RigidBody& self) {
  DriftInputs in;
  in.forwardSpeed = forwardSpeed;
  in.sideSpeed = sideSpeed;
  in.accelConstant = accelConstant;
  in.gear = gear;
  in.autoShift = autoShift;
  in.steerInput = steerInput;
  in.yawRate = angVel.y;
  in.steerSpeed = steerSpeed;
  in.globalBrake = controls().globalBrake;
  float rate = clamp01(steerSpeed) * fixedDelta;
  if (driftTorqueApplies(in, steerGrounded, crabSteer)) {
    driftTorque = lerp(driftTorque, driftTorqueTarget(in), rate);
    self.addRelativeTorque(Vector3{0.0f, driftTorque, 0.0f} * fixedDelta, ForceMode::Acceleration);
  } else {
    driftTorque = lerp(driftTorque, 0.0f, rate);
  }
}

void VehicleParent::applySteeringAssists(RigidBody& self) {
  Node& root = node();
  Vector3 v = self.velocity();
  Vector3 w = self.angularVelocity();

  // Yaw and spin damping on the ground.
  if (w.sqrMagnitude() > 10.0f && oneGrounded) self.addTorque(-w * 40.0f * fixedDelta, ForceMode::Acceleration);

  // Roll towards the ground normal when a car balanced on some wheels would roll over.
  float lean = dot(root.right(), normalAverage);
  if (oneGrounded && carLayout() && std::fabs(lean) > 0.1f && v.sqrMagnitude() > 50.0f && balanceGrounded &&
      avoidRollOver) {
    self.addRelativeTorque(Vector3{0.0f, 0.0f, -2.0f * lean}.normalized() * 40.0f * fixedDelta,
                           ForceMode::Acceleration);
  }

  // Straight-line yaw help: the axis is zero on level ground, so it acts on slopes only.
  if (std::fabs(sideSpeed) <= 1.0f && carLayout() && v.sqrMagnitude() > 2.0f && steerGrounded && !crabSteer) {
    Vector3 axis = Vector3{0.0f, 1.0f - std::fabs(dot(Vector3::up(), normalAverage)), 0.0f}.normalized();
    self.addRelativeTorque(axis * steerInput * signOrOne(forwardSpeed) * 4.0f * fixedDelta, ForceMode::Acceleration);
  }

  if (std::fabs(forwardSpeed) < 13.0f && steerGrounded && !crabSteer && !(bikeLayout() && onlyOneGrounded)) {
    float yaw = lowSpeedSteerTorque(steerInput, accelConstant, forwardSpeed, wheelTorque);
    self.addRelativeTorque(Vector3{0.0f, yaw, 0.0f} * fixedDelta, ForceMode::Acceleration);
  }

  if (forwardSpeed < 1.0f && steerGrounded && !ebrakeButton && !crabSteer) {
    float yaw = standStillTurnTorque(steerInput, angVel.y, forwardSpeed, accelConstant, autoShift);
    self.addRelativeTorque(Vector3{0.0f, yaw, 0.0f} * steerSpeed * fixedDelta, ForceMode::Acceleration);
  }

  applySlowBikeTurn(self);

  // Cornering help at speed, not scaled by the step.
  if (steerGrounded && carLayout() && std::fabs(sideSpeed) < 1.0f && forwardSpeed > 10.0f && !crabSteer) {
    float slope = 2.0f - std::fabs(normalDot);
    float fade = std::min(1.0f, forwardSpeed / 20.0f);
    self.addRelativeForce({steerInput * 20.0f * std::min(0.8f, slope) * fade, 0.0f, 0.0f}, ForceMode::Acceleration);
    self.addRelativeTorque(Vector3{0.0f, steerInput * 3.0f * std::min(0.5f, slope), 0.0f} * fade,
                           ForceMode::Acceleration);
  }
}

void VehicleParent::applyCrashState() {
  RigidBody* self = body();
  if (crashing) {
    if (self) self->setConstraints(kFreezeNone);
    if (ignition) {
      switchEngine(false);
      engineStoppedByCrash_ = true;
    }
    maxFlipSpeed = 0.0f;
    ai = true;
  } else {
    rollCrash = false;
    // Only the engine that the crash stopped comes back; one the player switched off stays off.
    if (engineStoppedByCrash_) {
      switchEngine(true);
      engineStoppedByCrash_ = false;
    }
    maxFlipSpeed = 10.0f;
    lastValidYPos = node().position().y;
    ai = false;
  }
}

// A vehicle that can sink runs its engine from the wish, which the frame update turns into the engine state.
void VehicleParent::switchEngine(bool on) {
  if (canSink) wantsToBeOn = on;
  else ignition = on;
}

void VehicleParent::AddSpeed() {
  RigidBody* self = body();
  if (!self) return;
  for (const Ref<WheelCollider>& w : wheelColliders) {
    if (!w || !w->isGrounded() || w->rpm() <= 0.0f) continue;
    RaycastHit hit;
    Physics& physics = world().physics();
    if (physics.raycast(node().position(), Vector3::down(), hit, 1.0f, kAllLayers, self)) {
      float slope = angle(hit.normal, Vector3::up());
      float push = downhillPushAcceleration(slope, physics.gravity().magnitude(), self->velocity().magnitude(), maxSpeed);
      if (push > 0.0f) self->addForce(Vector3::forward() * push, ForceMode::Acceleration);
    }
    return;
  }
}

}  // namespace airtime
