// Crashes and contacts of the standard controller: a crash lasts only until a wheel touches the ground again and
// leaves the engine and the controls alone; wheel impacts and friction capsules never crash the vehicle; and a
// capsule that touches something pushes the vehicle along it, so that wheels climb steps and drive along walls
// they touch with their sides.
#include <cmath>

#include "platform/mathf.h"
#include "vehicle/vehicle_parent_standard.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/wheel_enhance.h"

namespace airtime {

void VehicleParentStandard::wheelTouchesGround(WheelCollider&) { crashing = false; }

void VehicleParentStandard::wheelGroundedInFrame() { crashing = false; }

void VehicleParentStandard::applyCrashState() {
  if (crashing) {
    if (RigidBody* self = body()) self->setConstraints(kFreezeNone);
  } else {
    rollCrash = false;
  }
}

bool VehicleParentStandard::contactCrashes(const ContactPoint& first, bool capsule, Vector3 relativeVelocity) const {
  return !capsule && VehicleParent::contactCrashes(first, false, relativeVelocity);
}

float VehicleParentStandard::surfaceFactor(const Collider& touched) const {
  if (auto* otherWheel = touched.node().getComponent<CarWheelColScript>())
    return (otherWheel->grip + otherWheel->sideGrip) * 0.5f;
  return 2.0f * touched.material().dynamicFriction;
}

void VehicleParentStandard::pushWithCapsules(const Collision& collision) {
  RigidBody* self = body();
  if (!self) return;
  for (const ContactPoint& contact : collision.contacts) {
    auto* capsule = dynamic_cast<CapsuleCollider*>(contact.thisCollider);
    if (!capsule || !capsule->node().getComponent<WheelEnhance>() || !contact.otherCollider) continue;
    Node* wheelNode = capsule->node().parent();
    auto* roles = wheelNode ? wheelNode->getComponent<CarWheelColScript>() : nullptr;
    if (!roles || (roles->ebrake && ebrakeButton)) continue;
    float push = surfaceFactor(*contact.otherCollider) * roles->grip * fixedDelta;
    const Node& along = capsule->node();
    Vector3 force;
    ForceMode mode = ForceMode::Force;
    if (capsule->direction() == CapsuleCollider::Axis::Z) {
      // The capsule along the tyre's tread: it climbs what it runs into, rolling or driven.
      float rolling = clamp01(std::fabs(forwardSpeed) * 0.1f);
      if (!roles->driven || std::fabs(accelConstant) < rolling) {
        force = along.up() * rolling * 100.0f * push;
        mode = ForceMode::Impulse;
      } else {
        force = along.up() * std::fabs(accelConstant) * 10000.0f * 0.5f * push;
      }
    } else {
      // The capsule above the axle: the tread on top runs against what it touches.
      float direction = autoShift ? 1.0f : signOrOne(static_cast<float>(gear));
      force = -along.forward() * accelConstant * direction * (roles->invert ? -1.0f : 1.0f) * 10000.0f * 0.5f * push;
    }
    self->addForceAtPosition(force, contact.point, mode);
    if (RigidBody* other = contact.otherCollider->attachedRigidBody())
      other->addForceAtPosition(-force, contact.point, mode);
  }
}

}  // namespace airtime
