// The boost in the frame update: a burst of speed from a meter that stunts fill. Five rule sets (boostType:
// 0 plain, 1 chain, 2 burst, 3 drift, 4 rocket) share the meter, the start impulse, the burn, the flames and
// the two sound sources, and differ in when a boost may start, whether it runs on after the button is let
// go, what stunts fill and whether boosts chain. Its effect on speed limit and torque is the drivetrain's.
#include <algorithm>

#include "platform/mathf.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/world.h"
#include "vehicle/boost_rules.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

namespace {

// The chain and drift boosts run on for this many game milliseconds after the wish ends.
constexpr float kBoostGraceMs = 200.0f;

}  // namespace

// Upkeep, press, release and start or stop, before the drivetrain reads `boosting`.
void VehicleParent::startOrStopBoost() {
  if (boostType == 3) keepDriftBoostMeters();
  readBoostWish();
  if (wantsToBoost && canBoost) {
    if (!boosting) startBoost();
    boosting = true;
    boostStopTime = 0.0f;
    return;
  }
  boostStopTime += controls().delta;
  bool graceful = boostType == 1 || (boostType == 3 && tempBoost < 1.0f);
  if (graceful && boostStopTime <= kBoostGraceMs && canBoost) {
    // Cleared again by the next frame's release test unless the button is held.
    wantsToBoost = true;
    return;
  }
  stopBoost();
}

// The drift boost's meters are earned by drifting and lost by driving straight or crashing.
void VehicleParent::keepDriftBoostMeters() {
  bool losesMeters = crashing || (oneGrounded && !sliding(forwardSpeed, sideSpeed));
  if (!boosting) {
    if (tempBoost == 1.0f) boost = 1.0f;
    if (losesMeters) {
      boost = 0.0f;
      tempBoost = 0.0f;
    }
  } else if (losesMeters) {
    tempBoost = 0.0f;
  }
  boostPower = initialBoostPower + static_cast<float>(boostChain) * 0.01f;
}

void VehicleParent::readBoostWish() {
  bool pedalDown = accelConstant > 0.0f && accelConstant > brakeInput;
  bool chainRunning = boostType == 1 && boosting;
  if (ignition && boostPower > 0.0f && boost > 0.0f && meterAllowsStart(boostType, boost, tempBoost) && !crashing &&
      boostButtonDown && gear > 0 && (pedalDown || forwardSpeed > 5.0f || chainRunning || !oneGrounded))
    wantsToBoost = true;

  if (boostButtonUp) {
    if (!(runsUntilEmpty(boostType) && (boosting || boost <= 0.0f))) wantsToBoost = false;
  } else if (runsUntilEmpty(boostType)) {
    if (!ignition && !crashing && boostPower > 0.0f && boost > 0.0f) wantsToBoost = false;
  } else {
    bool cannot = !ignition || boostPower <= 0.0f || boost <= 0.0f || crashing || !boostButton || gear < 1;
    bool idling = !pedalDown && forwardSpeed <= 5.0f && oneGrounded && !chainRunning;
    if (cannot || idling) wantsToBoost = false;
  }
}

void VehicleParent::startBoost() {
  playBoostStartSound();
  for (const Ref<Node>& flame : boostFlames)
    if (auto* emitter = flame ? flame->getComponent<ParticleSystem>() : nullptr) emitter->clear();
  bool chains = boostType == 1 || boostType == 3;
  if (oneDrivenGrounded && (std::fabs(forwardSpeed) < maxSpeed + 10.0f || chains))
    pushAlongGround(boostStartImpulse(boostType, boostPower, boostChain));
  boost = meterAfterStart(boost, boostPower);
  if (boostType == 1) {
    tempBoost = 0.0f;
    ++boostChain;
  } else if (boostType == 3) {
    boost = 1.0f;
    tempBoost = 0.0f;
    ++boostChain;
  }
}

// A vehicle that may not boost leaves its boost state as it is.
void VehicleParent::stopBoost() {
  if (!canBoost) return;
  if (boosting && boostStartSource && boostStartSource->enabled()) {
    boostStartSource->stop();
    boostStartSource->volume = volumeFactor * 0.1f;
    if (boostEndSnd) boostStartSource->playOneShot(*boostEndSnd);
  }
  boosting = false;
  if (boostType == 0) boostPower = initialBoostPower;
}

// Burn, sounds and flames, after the stunt scoring; then a drained meter ends the wish.
void VehicleParent::burnBoost() {
  if (boostPower > 0.0f) {
    float timeScale = world().time().timeScale();
    if (boostSnd) boostSnd->pitch = timeScale;
    if (boostStartSource) boostStartSource->pitch = timeScale;
    if (ignition && boostSnd) {
      if (boostSnd->volume <= 0.0f) boostSnd->stop();
      else if (!boostSnd->isPlaying() && boostSnd->enabled()) boostSnd->play();
    }
    if (boosting) {
      float flameTarget = world().random().range(-0.3f, 0.3f) + boostFlameScaleFactor - (accelConstant <= 0.0f ? 0.3f : 0.0f);
      boostFlameScale = lerp(boostFlameScale, flameTarget, delta * 0.05f);
      if (boostSnd) boostSnd->volume = std::min(boostSnd->volume + delta * 0.01f, 0.5f) * volumeFactor;
      if (boostType == 4)
        if (RigidBody* self = body()) self->addRelativeForce({0.0f, 0.0f, boostPower * 10.0f}, ForceMode::Acceleration);
      boost = meterAfterBurn(boostType, boost, boostBurnRate, delta);
      if (boostType == 1 && boost <= 0.001f) continueBoostChain();
    } else {
      boostFlameScale = lerp(boostFlameScale, 0.0f, delta * 0.05f);
      if (boostSnd) boostSnd->volume = std::max(boostSnd->volume - delta * 0.01f, 0.0f) * volumeFactor;
      if (boostType == 1 && tempBoost > 0.0f) {
        boost = std::max(boost, tempBoost);
        tempBoost = 0.0f;
      }
      bool chainEnds = boostType != 3 || crashing || (oneGrounded && !sliding(forwardSpeed, sideSpeed));
      if (chainEnds) boostChain = 0;
    }
    updateBoostFlames();
  }
  if (boost == 0.0f) wantsToBoost = false;
}

// A chain boost whose meter runs out with a full second meter goes on as the next link, with a bonus.
void VehicleParent::continueBoostChain() {
  bool full = tempBoost == 1.0f;
  boost = full ? 1.0f : 0.0f;
  if (!full) return;
  score += static_cast<float>(boostChain) * 100.0f + 100.0f;
  ++boostChain;
  tempBoost = 0.0f;
  playBoostStartSound();
  if (oneDrivenGrounded)
    pushAlongGround(world().time().timeScale() * (boostPower + 1.0f) * 100.0f *
                    static_cast<float>(std::min(100, boostChain)));
}

void VehicleParent::playBoostStartSound() {
  if (!boostStartSource) return;
  boostStartSource->stop();
  boostStartSource->volume = volumeFactor * (volumeFactor >= 1.0f ? 1.0f : 0.5f);
  if (boostStartSnd) boostStartSource->playOneShot(*boostStartSnd);
}

void VehicleParent::pushAlongGround(float impulse) {
  RigidBody* self = body();
  if (!self || !norm) return;
  self->addForce(norm->forward() * impulse, ForceMode::Impulse);
}

void VehicleParent::updateBoostFlames() {
  for (const Ref<Node>& flame : boostFlames) {
    auto* emitter = flame ? flame->getComponent<ParticleSystem>() : nullptr;
    if (!emitter) continue;
    if (boosting) {
      if (!emitter->isPlaying()) emitter->play();
    } else if (!emitter->isStopped()) {
      emitter->stop();
    }
    // A long, fast flame under the pedal; a lazy rising one without it.
    if (accelConstant != 0.0f) {
      emitter->gravityModifier = 0.0f;
      emitter->startSpeed = 5.0f;
      emitter->startLifetime = 0.1f;
      emitter->emissionRate = 100.0f;
      emitter->startSize = boostFlameScale + 0.65f;
    } else {
      emitter->gravityModifier = -0.15f;
      emitter->startSpeed = 1.2f;
      emitter->startLifetime = 0.5f;
      emitter->emissionRate = 50.0f;
    }
  }
}

FillContext VehicleParent::boostFillContext() const { return {boostType, boosting, boostFillRate, delta}; }

void VehicleParent::fillBoostFromAir(float airValue) {
  BoostMeters meters{boost, tempBoost};
  fillFromAir(meters, boostFillContext(), airValue);
  boost = meters.boost;
  tempBoost = meters.tempBoost;
}

void VehicleParent::fillBoostFromDrift(float driftValue) {
  BoostMeters meters{boost, tempBoost};
  fillFromDrift(meters, boostFillContext(), driftValue);
  boost = meters.boost;
  tempBoost = meters.tempBoost;
}

void VehicleParent::fillBoostFromLanding() {
  BoostMeters meters{boost, tempBoost};
  fillFromLanding(meters, boostFillContext(), tempScore);
  boost = meters.boost;
  tempBoost = meters.tempBoost;
}

}  // namespace airtime
