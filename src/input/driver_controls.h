// Stands in for the scene's on-screen controls and tilt sensor. Every frame, before the hub reads them, it
// writes the hub's ETCAccel, ETCBrake, leanInput and accelerometerInput and the driven vehicle's steerInput,
// from the on-screen control axes ("Accel", "Brake", "Steer", "Lean", "Vertical", "Tilt") added to the
// hub's named axes and buttons, so that touches, keys and pads all reach the vehicle through the same fields.
// In a scene where a vehicle menu chooses the vehicle, `vehicleHub` names the menu: its vehicle is steered.
#pragma once

#include "input/control_script.h"
#include "platform/component.h"

namespace airtime {

class DriverControls : public Component {
 public:
  // The hub it writes to; the one on this node when not set.
  Ref<ControlScript> hub;
  // The hub whose vehicle it steers; `hub` when not set.
  Ref<ControlHub> vehicleHub;

  void visitFields(FieldVisitor& f) override {
    field(f, "hub", hub);
    field(f, "vehicleHub", vehicleHub);
  }
  // Ahead of the hub, which merges these values in its own frame hook.
  int executionOrder() const override { return execution_order::kControlHub - 10; }
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
