// Stands in for the on-screen controls of a ControlScript2 scene, as DriverControls does for ControlScript: every
// frame, before the hub reads them, it writes the hub's ETCAccel, ETCBrake, leanInput (the steering) and
// ETCEBrake, and the driven vehicle's lean (its verticalInput, which the hub's touch values do not carry), from
// the on-screen control axes ("Accel", "Brake", "Steer", "Lean") added to the hub's named axes and buttons.
#pragma once

#include "input/control_script2.h"
#include "platform/component.h"

namespace airtime {

class DriverControls2 : public Component {
 public:
  // The hub it writes to; the one on this node when not set.
  Ref<ControlScript2> hub;

  void visitFields(FieldVisitor& f) override { field(f, "hub", hub); }
  int executionOrder() const override { return execution_order::kControlHub - 10; }
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
