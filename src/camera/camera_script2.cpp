#include "camera/camera_script2.h"

#include "input/control_script.h"
#include "platform/physics.h"

namespace airtime {

void CameraScript2::visitFields(FieldVisitor& f) {
  field(f, "target", target);
  field(f, "minZoomFactor", minZoomFactor);
  field(f, "maxZoomFactor", maxZoomFactor);
  field(f, "lookFactor", lookFactor);
  field(f, "offset", offset);
  field(f, "maxLookDown", maxLookDown);
  field(f, "lookDownAmount", lookDownAmount);
  field(f, "vehicleScript", vehicleScript);
  field(f, "maxZoom", maxZoom);
  field(f, "zoomRate", zoomRate);
}

void CameraScript2::onPhysicsStep() {
  // The controller is found on the first step after the target is set; following starts on the next.
  if (target && !vehicleScript) {
    vehicleScript = target->getComponent<VehicleParent>();
    return;
  }
  if (!target || !vehicleScript) return;
  auto* body = target->getComponent<RigidBody>();
  if (body == nullptr) return;

  float fixedDelta = ControlScript::shared.fixedDelta;
  lookDownAmount = lerp(lookDownAmount, vehicleScript->oneGrounded ? 0.0f : maxLookDown, zoomRate * fixedDelta);

  Vector3 velocity = body->velocity();
  float speed = velocity.magnitude();
  // A look-down limit of 0 means no look-down zoom, not a division by zero.
  float lookDownShare = maxLookDown != 0.0f ? lookDownAmount / maxLookDown : 0.0f;
  Vector3 desired = target->position() + offset * clamp(speed * 0.05f, minZoomFactor, maxZoomFactor) *
                                             (maxZoom * lookDownShare + 1.0f);
  // Standing still, the camera holds where it is; it closes in fastest from 10 m/s.
  Node& camera = node();
  camera.setPosition(lerp(camera.position(), desired, clamp(speed * 0.01f, 0.0f, 0.1f) * fixedDelta));

  Vector3 lookDirection =
      (target->position() - camera.position()) + (velocity + Vector3{0, -lookDownAmount, 0}) * lookFactor;
  camera.setRotation(lerp(camera.rotation(), look(lookDirection, Vector3::up()), fixedDelta * 0.05f));
}

}  // namespace airtime
