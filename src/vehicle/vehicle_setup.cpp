// Creation and start of the vehicle controller, and its small public operations.
#include <algorithm>
#include <string>

#include "input/control_script.h"
#include "platform/log.h"
#include "platform/projector.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/drivetrain_rules.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

namespace {

void setDopplerLevel(const Ref<AudioSource>& source, float level) {
  if (source) source->dopplerLevel = level;
}

}  // namespace

// The helper nodes and the friction material are made here because onStart hands the material to
// the colliders, and the physics step then turns norm and rewrites the material's friction values.
void VehicleParent::onCreate() {
  // Two helper frames under the root: one turned by the steer angle, one laid on the ground.
  Node& crab = node().addChild("tempCrab");
  tempCrab = crab;
  crabby = crab;
  Node& ground = node().addChild("tempNorm");
  tempNorm = ground;
  norm = ground;
  fricMat = std::make_shared<PhysicMaterial>();
}

// Without a rigid body the start ends early and wheelColliders is not filled here; onPhysicsStep
// also returns at once while body() is null.
void VehicleParent::onStart() {
  // The rigid body is stored first: the angular drag below is read from it. A vehicle that had one stored
  // already was set up before and keeps its pump subscription.
  if (!rb) {
    rb = node().getComponent<RigidBody>();
    if (hasPumpButton()) subscribeToPumpButton();
  }
  if (!rb) {
    log::error("VehicleParent on \"" + node().name() + "\" needs a rigid body on the same node");
    return;
  }
  // For a vehicle that can sink, ToggleIgnition changes only this wish, so it has to start out
  // equal to the engine state set in the scene.
  wantsToBeOn = ignition;
  initialAngularDrag = std::min(3.0f, rb->angularDrag());
  camFollow = controls().cam;
  // Must come before maxDrive is divided by gearLength below, since speedLimit takes the undivided
  // value. With maxDrive 100 and gearLength 2, it gets 100 and the field is left at 50.
  maxSpeed = speedLimit(maxDrive, maxGears, gearLength, forceMaxSpeed);
  initialDensity = std::clamp(density, 0.0f, 1.5f);
  tempMaxSpeed = maxSpeed;
  maxDrive = maxDrive / gearLength;

  hasEngine = hasEngineSources();
  // Boost needs both of its sounds and a complete engine; lacking one of them, the power is zeroed
  // before initialBoostPower is taken from it further down.
  if (!boostStartSource || !boostSnd || !hasEngine) {
    canBoost = false;
    boostPower = 0.0f;
  }

  if (susCenterOfMass) {
    float average = 0.0f;
    bool first = true;
    for (const Ref<Node>& w : wheels) {
      auto* wheel = w ? w->getComponent<WheelCollider>() : nullptr;
      if (!wheel) continue;
      susMax = std::max(susMax, wheel->suspensionDistance);
      // Each further wheel weighs as much as all those before it together, so the order counts:
      // 0.1, 0.2 and 0.3 give 0.15, then 0.225.
      average = first ? wheel->suspensionDistance : (average + wheel->suspensionDistance) * 0.5f;
      first = false;
    }
    averageSusDistance = average;
    // Lowers only the height: an average of 0.2 with an offset of 0.1 puts the centre at y = -0.3.
    groundedCenterOfMass = {startCenterOfMass.x, -average - centerOfMassOffset, startCenterOfMass.z};
  }

  for (const Ref<Collider>& c : frictionColliders)
    if (c) c->setMaterial(fricMat);

  // Keeps the same indices as wheels. An incomplete wheel leaves a null entry, which the loops of
  // the physics step skip.
  wheelColliders.assign(wheels.size(), nullptr);
  bool firstWheel = true;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Node* w = wheels[i].get();
    auto* wheel = w ? w->getComponent<WheelCollider>() : nullptr;
    auto* roles = w ? w->getComponent<CarWheelColScript>() : nullptr;
    if (!wheel || !roles) {
      log::error("VehicleParent on \"" + node().name() + "\": wheel " + std::to_string(i) +
                 " needs a wheel collider and a CarWheelColScript");
      continue;
    }
    wheelColliders[i] = wheel;
    averageWheelRadius = firstWheel ? wheel->radius : (averageWheelRadius + wheel->radius) * 0.5f;
    firstWheel = false;
    // A wheel mounted facing backwards turns the other way under the same torque.
    if (dot(w->forward(), node().forward()) < 0.0f) roles->invert = true;
    prepareWheel(*wheel, *roles);
  }
  RecalculateDriveFactor();

  // placeShadow overwrites these values in the air and restores them from here on the ground.
  if (shadow) {
    initialShadowPos = shadow->localPosition();
    if (auto* projector = shadow->getComponent<Projector>()) {
      groundedShadowNearClip = projector->nearClipPlane;
      groundedShadowFarClip = projector->farClipPlane;
      initialShadowAspect = projector->aspectRatio;
    }
  }
  if (boostType == 3) {
    boost = 0.0f;
    tempBoost = 0.0f;
  }
  initialBoostPower = boostPower;
  // Comes last because SetDoppler reads hasEngine and canBoost, both settled above.
  startDoppler();
}

const ControlValues& VehicleParent::controls() const { return ControlScript::shared; }

bool VehicleParent::hasEngineSources() const { return static_cast<bool>(engine); }

// The starting torque lasts only until setWheelTorques writes its own value in the physics step.
void VehicleParent::prepareWheel(WheelCollider& wheel, const CarWheelColScript& roles) {
  if (roles.driven) wheel.motorTorque = 10.0f;
}

void VehicleParent::startDoppler() { SetDoppler(0.0f); }

RigidBody* VehicleParent::body() const { return rb.get(); }

// Has to run again whenever a wheel's driven flag changes, as the motor torque of each driven
// wheel is scaled by this factor.
void VehicleParent::RecalculateDriveFactor() {
  int driven = 0;
  for (const Ref<Node>& w : wheels) {
    auto* roles = w ? w->getComponent<CarWheelColScript>() : nullptr;
    if (roles && roles->driven) ++driven;
  }
  driveFactor = driveFactorFor(driven);
}

void VehicleParent::ToggleIgnition() {
  if (canSink) wantsToBeOn = !wantsToBeOn;
  else ignition = !ignition;
}

void VehicleParent::SetDoppler(float level) {
  if (hasEngine) {
    setDopplerLevel(engine, level);
    if (canBoost) {
      setDopplerLevel(boostSnd, level);
      setDopplerLevel(boostStartSource, level);
    }
  }
  setDopplerLevel(reverseSnd, level);
  setDopplerLevel(hitSource, level);
  setDopplerLevel(crashSnd, level);
  setDopplerLevel(spinWhoosh, level);
  // Wheel sounds sit on the visual wheel, reached through the collider's roles; a wheel without
  // one is passed over.
  for (const Ref<Node>& w : wheels) {
    auto* roles = w ? w->getComponent<CarWheelColScript>() : nullptr;
    CarWheelScript* visual = roles && roles->visualWheel ? roles->visualWheel->getComponent<CarWheelScript>() : nullptr;
    if (!visual) continue;
    if (visual->doesSkid) setDopplerLevel(visual->screech, level);
    setDopplerLevel(visual->popSound, level);
    setDopplerLevel(visual->hitSnd, level);
  }
}

}  // namespace airtime
