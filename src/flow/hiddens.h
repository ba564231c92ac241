// Keeps objects hidden until a watched renderer is switched off or a watched wheel first touches the ground
// (checked every physics step); then shows them and hides the aim markers. Disabling it reveals them too.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/wheel_collider.h"

namespace airtime {

class Hiddens : public Component {
 public:
  std::vector<Ref<Node>> objects;             // hidden until the finish
  std::vector<Ref<MeshRenderer>> aimObjects;  // switched off at the finish
  Ref<MeshRenderer> meshRenderer;             // finishes once it is off
  Ref<WheelCollider> wheelCollider;           // finishes once it touches the ground
  bool isObjectShow = true;                   // the finish disables this component, else hides its object

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onPhysicsStep() override;
  void onDisable() override;

 private:
  void finish();
  void reveal();
};

}  // namespace airtime
