// The chase camera on the main camera node: it trails the followed vehicle (chase view, `pos` 0) or rides in
// it (in-car view, `pos` 1). This holds its data; the vehicle reads `target` and `pos`.
#pragma once

#include "platform/component.h"
#include "platform/node.h"

namespace airtime {

class VehicleParent;

class CameraScript : public Component {
 public:
  float delta = 0.0f;
  float fixedDelta = 0.0f;
  Ref<Node> target;  // the vehicle followed
  bool mode = false;
  int pos = 0;
  bool locked = true;
  float distance = 9.0f;
  float initialDistance = 0.0f;
  float initialFOV = 0.0f;
  float boostFOV = 80.0f;
  float angle = 25.0f;
  float angle2 = -15.0f;
  float modeAngle = 135.0f;
  float modeAngle2 = 40.0f;
  float inCarAngle = 60.0f;
  Ref<Node> follower;
  Ref<Node> follower2;
  Ref<Node> follower3;
  Ref<Node> follower4;
  Ref<Node> perspective;
  Ref<Node> tempFollow;
  Ref<Node> tempFollow2;
  Ref<Node> tempFollow3;
  Ref<Node> tempFollow4;
  Ref<Node> tempPerspective;
  float lerpSpeed = 0.0f;
  Vector3 upDirection;
  Vector3 upDirectionLerpless;
  Vector3 unlockedDirection;
  float lockDirLerp = 0.0f;
  float moveLerp = 1.0f;
  float moveLerp2 = 1.0f;
  bool lookForward = true;
  bool wantsLookForward = true;
  Ref<VehicleParent> targetScript;
  Vector2 camAxis;
  bool lookBackButton = false;
  bool lookBackButtonDown = false;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kCamera; }
};

}  // namespace airtime
