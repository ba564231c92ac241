// The second family's controller: its fields, its start (the wheel caches, the side-by-side test, the chase
// camera from ControlScript2) and its inputs from ControlScript2's touch values.
#include "vehicle/vehicle_parent2.h"

#include <cmath>

#include "camera/camera_script_2.h"
#include "input/control_script2.h"
#include "platform/input.h"
#include "platform/mathf.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "wheels/car_wheel_col_script2.h"
#include "wheels/car_wheel_script2.h"

namespace airtime {

void VehicleParent2::visitFields(FieldVisitor& f) {
  VehicleParentStandard::visitFields(f);
  field(f, "wheelCols", wheelCols);
  field(f, "wheelColScripts", wheelColScripts);
  field(f, "wheelScripts", wheelScripts);
  field(f, "singleAxle", singleAxle);
  field(f, "kickstand", kickstand);
  field(f, "diveFactor", diveFactor);
  field(f, "camScript", camScript);
}

const ControlValues& VehicleParent2::controls() const { return ControlScript2::shared; }

void VehicleParent2::onStart() {
  // The hub's camera replaces the scene's only when the hub has one; the start routine below takes it.
  Ref<Node> sceneCamera = camFollow;
  if (Node* cam = controls().cam.get()) camScript = cam->getComponent<CameraScript_2>();
  VehicleParentStandard::onStart();
  if (!controls().cam) camFollow = sceneCamera;
  cacheWheels();
  singleAxle = wheels.size() == 2 && wheelsSideBySide();
}

void VehicleParent2::cacheWheels() {
  wheelCols.clear();
  wheelColScripts.clear();
  wheelScripts.clear();
  for (const Ref<Node>& w : wheels) {
    auto* roles = w ? w->getComponent<CarWheelColScript2>() : nullptr;
    wheelCols.emplace_back(w ? w->getComponent<WheelCollider>() : nullptr);
    wheelColScripts.emplace_back(roles);
    wheelScripts.emplace_back(roles && roles->visualWheel ? roles->visualWheel->getComponent<CarWheelScript2>()
                                                          : nullptr);
  }
}

bool VehicleParent2::wheelsSideBySide() const {
  Node* a = wheels[0] ? wheels[0]->parent() : nullptr;
  Node* b = wheels[1] ? wheels[1]->parent() : nullptr;
  if (!a || !b) return false;
  float across = node().inverseTransformPoint(a->position()).x - node().inverseTransformPoint(b->position()).x;
  return std::fabs(across) > 0.1f;
}

void VehicleParent2::readStepControls() { readHubControls(); }

void VehicleParent2::readFrameControls() { readHubControls(); }

void VehicleParent2::readHubControls() {
  const ControlValues2& c = ControlScript2::shared;
  const Input& input = world().input();
  accelInput = c.globalAccel;
  gasInput = clamp01(c.globalAccel);
  brakeInput = -c.globalBrake;
  steerInput = c.globalSteer;
  ebrakeInput = c.globalEbrake ? 1.0f : 0.0f;
  ebrakeButton = c.globalEbrake;
  ebrakeButtonDown = input.pressed(c.ebrakeButtonStatic);
  boostButton = input.held(c.boostButtonStatic);
  boostButtonDown = input.pressed(c.boostButtonStatic);
  boostButtonUp = input.released(c.boostButtonStatic);
}

CameraScript* VehicleParent2::chaseCamera() const { return camScript.get(); }

// The touch hub's frame time, not scaled by the time scale: the steering keeps its pace in slow motion.
float VehicleParent2::steerFollowDelta() const { return controls().frameDelta; }

}  // namespace airtime
