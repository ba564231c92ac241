#include "camera/camera_script.h"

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

}  // namespace airtime
