/*
 * Creates a material for the capsule, seeds its friction from the parent wheel, and on each
 * physics step replaces that friction according to the brake while turning the capsule with the
 * wheel. The material made in onCreate is what the later calls work on; without it applyGrip and
 * the physics step do nothing. Subclasses change the bounciness and the friction rule, not the
 * step itself.
 */
#include "wheels/wheel_enhance.h"

#include "input/control_script.h"
#include "platform/wheel_collider.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

void WheelEnhance::visitFields(FieldVisitor& f) {
  field(f, "car", car);
  field(f, "poppedRadius", poppedRadius);
  field(f, "poppedHeight", poppedHeight);
}

void WheelEnhance::onCreate() {
  mat = std::make_shared<PhysicMaterial>();
  mat->dynamicFriction = gripFriction();
  mat->staticFriction = gripFriction();
  mat->bounciness = bouncinessAtCreation();
  mat->bounceCombine = CombineMode::Average;
  if (auto* capsule = node().getComponent<CapsuleCollider>()) capsule->setMaterial(mat);
}

// Reads the grip again, so a change to the wheel's grip or width factor since onCreate is picked
// up.
void WheelEnhance::onStart() { applyGrip(); }

void WheelEnhance::attachToVehicle(CarWheelScript& visual) { car = visual.car; }

void WheelEnhance::applyGrip() {
  if (!mat) return;
  mat->dynamicFriction = gripFriction();
  mat->staticFriction = gripFriction();
}

float WheelEnhance::gripFriction() const {
  // Without a parent or its CarWheelColScript the result is 0.5, as for grip 1 and width factor 1.
  const CarWheelColScript* roles = node().parent() ? node().parent()->getComponent<CarWheelColScript>() : nullptr;
  return roles ? roles->grip * roles->wideFric * 0.5f : 0.5f;
}

// Normal driving runs on the wheel colliders alone; the capsules grip only under braking.
CapsuleFriction WheelEnhance::stepFriction(const CarWheelColScript& roles) const {
  return capsuleFriction(roles.grip, roles.wideFric, ControlScript::shared.globalBrake);
}

void WheelEnhance::onPhysicsStep() {
  Node* wheelNode = node().parent();
  const CarWheelColScript* roles = wheelNode ? wheelNode->getComponent<CarWheelColScript>() : nullptr;
  const WheelCollider* wheel = wheelNode ? wheelNode->getComponent<WheelCollider>() : nullptr;
  if (!roles || !wheel || !mat) return;
  // The capsule turns with the steering and leans with the camber.
  node().setLocalEulerAngles({node().localRotation().pitchAngle(), wheel->steerAngle, roles->camber});
  CapsuleFriction friction = stepFriction(*roles);
  mat->dynamicFriction = friction.friction;
  mat->staticFriction = friction.friction;
  // Minimum with friction 0 leaves no friction on whatever surface is touched; Average would still
  // let the surface's own friction through.
  mat->frictionCombine = friction.averaged ? CombineMode::Average : CombineMode::Minimum;
}

}  // namespace airtime
