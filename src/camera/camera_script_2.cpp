/*
 * Adapts the chase camera to VehicleParent2 vehicles by overriding the base's hooks; the rig and
 * the start routine stay the base's.
 */
#include "camera/camera_script_2.h"

#include "input/control_script2.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {

void CameraScript_2::visitFields(FieldVisitor& f) {
  CameraScript::visitFields(f);
  field(f, "autoLook", autoLook);
}

// Adds no zoom itself, since startFollowing adds it through adjustStartDistance.
void CameraScript_2::followVehicle(Node& vehicle) {
  if (target == &vehicle && targetScript) return;
  target = vehicle;
  startFollowing();
}

const ControlValues& CameraScript_2::controls() const { return ControlScript2::shared; }

VehicleParent* CameraScript_2::findVehicle(Node& vehicle) const { return vehicle.getComponent<VehicleParent2>(); }

void CameraScript_2::adjustStartDistance() { distance += targetScript->camZoom; }

// With inCarAngle 60, camAxis.x 0.5, autoLook 2 and sideSpeed 10, the yaw is 30 + 20 = 50.
Vector3 CameraScript_2::inCarLookAngles(float backYaw) const {
  return {-camAxis.y * inCarAngle - targetScript->upSpeed * autoLook,
          camAxis.x * inCarAngle + autoLook * targetScript->sideSpeed + backYaw, 0.0f};
}

}  // namespace airtime
