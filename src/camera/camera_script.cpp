// The chase camera's fields, its creation and start routine, and the defaults of its variation points.
#include "camera/camera_script.h"

#include "input/control_script.h"
#include "platform/render.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void CameraScript::visitFields(FieldVisitor& f) {
  field(f, "delta", delta);
  field(f, "fixedDelta", fixedDelta);
  field(f, "target", target);
  field(f, "mode", mode);
  field(f, "pos", pos);
  field(f, "locked", locked);
  field(f, "distance", distance);
  field(f, "initialDistance", initialDistance);
  field(f, "initialFOV", initialFOV);
  field(f, "boostFOV", boostFOV);
  field(f, "angle", angle);
  field(f, "angle2", angle2);
  field(f, "modeAngle", modeAngle);
  field(f, "modeAngle2", modeAngle2);
  field(f, "inCarAngle", inCarAngle);
  field(f, "follower", follower);
  field(f, "follower2", follower2);
  field(f, "follower3", follower3);
  field(f, "follower4", follower4);
  field(f, "perspective", perspective);
  field(f, "tempFollow", tempFollow);
  field(f, "tempFollow2", tempFollow2);
  field(f, "tempFollow3", tempFollow3);
  field(f, "tempFollow4", tempFollow4);
  field(f, "tempPerspective", tempPerspective);
  field(f, "lerpSpeed", lerpSpeed);
  field(f, "upDirection", upDirection);
  field(f, "upDirectionLerpless", upDirectionLerpless);
  field(f, "unlockedDirection", unlockedDirection);
  field(f, "lockDirLerp", lockDirLerp);
  field(f, "moveLerp", moveLerp);
  field(f, "moveLerp2", moveLerp2);
  field(f, "lookForward", lookForward);
  field(f, "wantsLookForward", wantsLookForward);
  field(f, "targetScript", targetScript);
  field(f, "camAxis", camAxis);
  field(f, "lookBackButton", lookBackButton);
  field(f, "lookBackButtonDown", lookBackButtonDown);
}

void CameraScript::onCreate() {
  if (Camera* camera = lens()) initialFOV = camera->fieldOfView;
  // The rig stands in world space, apart from the camera.
  tempFollow = world().createNode("tempFollow");
  tempFollow2 = world().createNode("tempFollow2");
  tempFollow3 = world().createNode("tempFollow3");
  tempFollow4 = world().createNode("tempFollow4");
  tempPerspective = world().createNode("tempPerspective");
  // The followers refer to these same nodes. startFollowing uses them without a null check, so it
  // must not run before they are set.
  follower = tempFollow;
  follower2 = tempFollow2;
  follower3 = tempFollow3;
  follower4 = tempFollow4;
  perspective = tempPerspective;
}

void CameraScript::onStart() { startFollowing(); }

// Adjusts distance, angle and angle2 in place, so a second run adds the new vehicle's values to
// those of the first. Both early returns come before any of that and leave the rig as it was.
void CameraScript::startFollowing() {
  if (!target) return;
  targetScript = findVehicle(*target);
  if (!targetScript) return;  // a set-up fault: the camera waits for a vehicle
  adjustStartDistance();
  // The opposite signs keep the summed pitch of follower2 and follower4 constant: from 25 and -15,
  // a change of 5 gives 30 and -20, still 10 in all.
  angle += targetScript->camAngleChange;
  angle2 -= targetScript->camAngleChange;

  follower->setLocalPosition(Vector3::zero());
  follower->setLocalEulerAngles(Vector3::zero());
  // Each local pose is written after its node is parented, so it is relative to the new parent
  // whatever the node's pose was before.
  follower2->setParent(follower.get(), false);
  follower2->setLocalPosition(Vector3::zero());
  follower2->setLocalEulerAngles({angle, 0, 0});
  follower3->setParent(follower2.get(), false);
  follower3->setLocalPosition({0, 0, -distance});
  // Taken after the zoom has been added, so the stored value includes it.
  initialDistance = distance;
  follower3->setLocalEulerAngles(Vector3::zero());
  follower4->setParent(follower3.get(), false);
  follower4->setLocalPosition(Vector3::zero());
  follower4->setLocalEulerAngles({angle2, 0, 0});

  // All three directions restart from the vehicle's own axes, so none carries over from the
  // vehicle followed before.
  upDirection = target->up();
  upDirectionLerpless = upDirection;
  unlockedDirection = target->forward();
}

void CameraScript::followVehicle(Node& vehicle) {
  // Without this check a repeated call would add the zoom and the angle change again. A target
  // whose controller was not found passes through and is tried once more.
  if (target == &vehicle && targetScript) return;
  target = vehicle;
  // The zoom is added here and not in startFollowing, so a target already set at start gets none.
  // It accumulates: 9 with zooms of 2 and then 1 becomes 12.
  if (VehicleParent* found = findVehicle(vehicle)) distance += found->camZoom;
  startFollowing();
}

const ControlValues& CameraScript::controls() const { return ControlScript::shared; }

VehicleParent* CameraScript::findVehicle(Node& vehicle) const { return vehicle.getComponent<VehicleParent>(); }

// With inCarAngle 60, a stick at x 1 gives a yaw of 60, or 240 while looking back; y 1 gives a
// pitch of -60.
Vector3 CameraScript::inCarLookAngles(float backYaw) const {
  return {-camAxis.y * inCarAngle, camAxis.x * inCarAngle + backYaw, 0.0f};
}

bool CameraScript::following() const {
  return target && targetScript && targetScript->rb && follower && follower2 && follower3 && follower4 && perspective;
}

Camera* CameraScript::lens() const { return node().getComponent<Camera>(); }

// Covers only the four chained nodes; tempPerspective keeps its own state. Nodes that are gone or
// already in the wanted state are skipped.
void CameraScript::setRigActive(bool active) {
  for (const Ref<Node>& n : {tempFollow, tempFollow2, tempFollow3, tempFollow4})
    if (n && n->activeSelf() != active) n->setActive(active);
}

}  // namespace airtime
