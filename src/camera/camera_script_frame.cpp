// The chase camera's frame work: the look stick and buttons, the distance, the rig's angles, looking back and
// the view toggles. The physics step reads what this leaves.
#include <cmath>

#include "camera/camera_script.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/world.h"
#include "vehicle/ground_rules.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

enum class Axis { Pitch, Yaw };

// Sets one local Euler angle and keeps the other two.
void setLocalAngle(Node& n, Axis axis, float degrees) {
  Vector3 angles = n.localEulerAngles();
  (axis == Axis::Pitch ? angles.x : angles.y) = degrees;
  n.setLocalEulerAngles(angles);
}

}  // namespace

void CameraScript::onFrame() {
  finishPendingStep();
  delta = controls().delta;
  readLookInput();
  followDistance();
  lerpSpeed = std::min(1.0f, lerpSpeed + delta * 0.005f);
  if (!target || !targetScript) return;
  const ControlValues& names = controls();
  if (world().input().pressed(names.changeCamModeButtonStatic) && pos == 0) mode = !mode;
  if (Camera* camera = lens())
    camera->fieldOfView = lerp(camera->fieldOfView, targetScript->boosting ? boostFOV : initialFOV, delta * 0.003f);
  setRigAngles();
  lookBack();
  toggleViews();
}

void CameraScript::readLookInput() {
  const ControlValues& names = controls();
  Input& input = world().input();
  camAxis = lookStick({input.axis(names.camAxisXStatic), input.axis(names.camAxisYStatic)});
  lookBackButton = input.held(names.lookBackButtonStatic);
  lookBackButtonDown = input.pressed(names.lookBackButtonStatic);
}

// Crash hits pull the camera in a metre while their sound plays; it eases back out afterwards.
void CameraScript::followDistance() {
  if (!target || !targetScript || !follower3) return;
  if (AudioSource* hit = targetScript->hitSource.get()) {
    bool playing = hit->isPlaying();
    float goal = playing && targetScript->crashing ? initialDistance - 1.0f : initialDistance;
    distance = lerp(distance, goal, delta * (playing ? 1.0f : 0.01f));
  } else {
    distance = initialDistance;
  }
  float z = follower3->localPosition().z;
  follower3->setLocalPosition({0, 0, lerp(z, -distance, delta * 0.1f)});
}

void CameraScript::setRigAngles() {
  if (pos != 0) {
    targetScript->volumeFactor = 0.35f;
    return;
  }
  targetScript->volumeFactor = soundDistanceFactor(airtime::distance(node().position(), target->position()));
  if (!follower2 || !follower4) return;
  if (mode) {
    setLocalAngle(*follower2, Axis::Pitch, angle + camAxis.y * 10.0f);
    setLocalAngle(*follower4, Axis::Pitch, angle2 - camAxis.y * modeAngle2);
    setLocalAngle(*follower2, Axis::Yaw, camAxis.x * modeAngle - lookBackYaw());
  } else {
    setLocalAngle(*follower2, Axis::Yaw, normalModeYaw(camAxis));
    setLocalAngle(*follower2, Axis::Pitch, angle);
    setLocalAngle(*follower4, Axis::Pitch, angle2);
  }
}

void CameraScript::lookBack() {
  bool wantsBack = (lookBackButton && pos == 0) || (lookBackButtonDown && pos > 0) ||
                   (!lookForward && camAxis.x == 0.0f) ||
                   (camAxis.y < 0.0f && std::fabs(camAxis.x) < 1.0f && !mode && pos == 0);
  if (wantsBack) {
    if (targetScript->forwardSpeed < -1.0f) wantsLookForward = false;
    if (follower2) {
      if (mode)
        setLocalAngle(*follower2, Axis::Yaw, camAxis.x * modeAngle + 180.0f);
      else if (camAxis.x == 0.0f)
        setLocalAngle(*follower2, Axis::Yaw, 180.0f);
    }
  }
  if (targetScript->forwardSpeed > 1.0f)
    wantsLookForward = true;
  else if (camAxis.y > 0.0f && !mode && pos == 0)
    wantsLookForward = true;
  else if (pos >= 1 && lookBackButtonDown && !lookForward)
    wantsLookForward = true;
  // Unlocked in the chase view, the camera trails the direction of travel and always looks along it.
  lookForward = locked || pos >= 1 ? wantsLookForward : true;
}

void CameraScript::toggleViews() {
  if (!world().input().pressed(controls().changeCamPosButtonStatic)) return;
  pos = pos == 0 ? 1 : 0;
  if (Camera* camera = lens()) camera->nearClipPlane = pos > 0 ? 0.01f : 0.03f;
}

}  // namespace airtime
