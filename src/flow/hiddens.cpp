/*
 * Hides its objects on enabling and leads both end conditions to finish, which switches off this
 * component or its node and then reveals. reveal can run more than once for one finish, for
 * instance when both conditions hold in the same step; it sets the same states each time.
 */
#include "flow/hiddens.h"

namespace airtime {

void Hiddens::visitFields(FieldVisitor& f) {
  field(f, "objects", objects);
  field(f, "aimObjects", aimObjects);
  field(f, "meshRenderer", meshRenderer);
  field(f, "wheelCollider", wheelCollider);
  field(f, "isObjectShow", isObjectShow);
}

void Hiddens::onEnable() {
  for (const Ref<Node>& object : objects)
    if (object) object->setActive(false);
}

void Hiddens::onPhysicsStep() {
  if (meshRenderer && !meshRenderer->enabled()) finish();
  if (wheelCollider && wheelCollider->isGrounded()) finish();
}

void Hiddens::onDisable() { reveal(); }

void Hiddens::finish() {
  if (isObjectShow) setEnabled(false);
  else node().setActive(false);
  reveal();
}

void Hiddens::reveal() {
  for (const Ref<Node>& object : objects)
    if (object) object->setActive(true);
  for (const Ref<MeshRenderer>& aim : aimObjects)
    if (aim) aim->setEnabled(false);
}

}  // namespace airtime
