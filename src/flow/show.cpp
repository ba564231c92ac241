/*
 * Trigger events, and each frame while this volume holds the view, all lead to setCam, which asks
 * showAction for a decision and then writes the flags and the show camera together. The call per
 * frame lets the holder give the view back without waiting for another trigger event.
 */
#include "flow/show.h"

#include "flow/flow_rules.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {
namespace {

// The first enabled camera tagged as the main one.
bool taggedMainCameraOn(World& world) {
  for (Camera* camera : world.liveComponents<Camera>())
    if (camera->node().tag() == "MainCamera") return true;
  return false;
}

}  // namespace

void Show::visitFields(FieldVisitor& f) {
  field(f, "mainCamera", mainCamera);
  field(f, "camera", camera);
  field(f, "open", open);
}

void Show::onStart() {
  Ref<Show> self(this);
  enter = node().getComponent<TriggerEnterForwarder>();
  if (enter)
    enter->handlers.add([self](Collider& other) {
      if (self) self->TriggerEvent(other);
    });
  exit = node().getComponent<TriggerExitForwarder>();
  if (exit)
    exit->handlers.add([self](Collider& other) {
      if (self) self->TriggerEXit(other);
    });
}

void Show::onFrame() {
  if (open) setCam();
}

void Show::TriggerEvent(Collider&) { setCam(); }

void Show::TriggerEXit(Collider&) { setCam(); }

void Show::setCam() {
  bool mainOn = mainCamera && mainCamera->enabled();
  ShowAction action = showAction(mainOn, open, isOpen, false);
  // The tagged camera is looked for only when nothing else decides, as that walks the scene.
  if (action == ShowAction::Take) action = showAction(mainOn, open, isOpen, taggedMainCameraOn(world()));
  if (action == ShowAction::Keep) return;
  bool on = action == ShowAction::Take;
  // The shared flag changes together with this volume's own, so another volume's next setCam
  // already sees the view as taken or free.
  open = isOpen = on;
  if (camera) {
    camera->node().setActive(on);
    camera->setEnabled(on);
  }
}

}  // namespace airtime
