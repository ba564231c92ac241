/*
 * Casts one ray per touch each frame and passes the touch to the button it hits, which acts on it
 * in its own onFrame.
 */
#include "flow/my_touch_manage.h"

#include "flow/my_touch.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace airtime {

void MyTouchManage::visitFields(FieldVisitor& f) { field(f, "uiCamera", uiCamera); }

void MyTouchManage::onStart() {
  for (Camera* camera : world().liveComponents<Camera>()) {
    if (camera->node().layer() != kUiLayer) continue;
    // Replaces a camera set in the fields; if no live camera is on the UI layer, the set one stays
    // in use.
    uiCamera = camera;
    break;
  }
  if (!uiCamera) log::warning("no camera on the UI layer: touches reach no 3D button");
}

void MyTouchManage::onFrame() {
  Camera* camera = uiCamera.get();
  if (!camera) return;
  Input& input = world().input();
  for (int i = 0; i < input.touchCount(); ++i) {
    Touch t = input.touch(i);
    Ray ray = camera->screenPointToRay({t.position.x, t.position.y, 0.0f});
    RaycastHit hit;
    if (!world().physics().raycast(ray.origin, ray.direction, hit)) continue;
    // The collider hit decides alone: one without a MyTouch takes the touch from a button behind
    // it.
    if (MyTouch* button = hit.collider->node().getComponent<MyTouch>()) button->deliver(t);
  }
}

}  // namespace airtime
