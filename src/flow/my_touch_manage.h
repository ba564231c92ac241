// Routes the touches of each frame to the 3D buttons (MyTouch) under them: a ray from the UI camera (the first
// enabled camera on the layer "UI", found at start) through each touch, to the first collider it hits. On the
// desktop the window hands the mouse over as a touch, so the mouse presses these buttons the same way. With no
// camera on that layer, touches reach no button (logged once).
#pragma once

#include "platform/component.h"
#include "platform/render.h"

namespace airtime {

class MyTouchManage final : public Component {
 public:
  Ref<Camera> uiCamera;

  void visitFields(FieldVisitor& f) override;
  // Before the buttons look at what they were given.
  int executionOrder() const override { return execution_order::kTouchRouting; }
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
