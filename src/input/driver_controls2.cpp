/*
 * Merges the frame's input for a ControlScript2 hub, with steering passed on through the hub's
 * leanInput.
 */
#include "input/driver_controls2.h"

#include "platform/input.h"
#include "platform/mathf.h"
#include "platform/node.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void DriverControls2::onStart() {
  // A hub set beforehand is kept; if none is found here either, onFrame does nothing.
  if (!hub) hub = node().getComponent<ControlScript2>();
}

void DriverControls2::onFrame() {
  ControlScript2* h = hub.get();
  if (!h) return;
  const Input& in = world().input();
  h->ETCAccel = clamp(in.touchAxis("Accel") + in.axis(h->accelAxis), -1.0f, 1.0f);
  // The range starts at 0, so a negative sum means no braking: touch 0.25 with the axis at -1
  // gives 0.
  h->ETCBrake = clamp(in.touchAxis("Brake") + in.axis(h->brakeAxis), 0.0f, 1.0f);
  h->leanInput = clamp(in.touchAxis("Steer") + in.axis(h->steerAxis), -1.0f, 1.0f);
  h->ETCEBrake = in.held(h->ebrakeButton);
  if (Node* vehicle = h->newVehicle.get())
    if (auto* controller = vehicle->getComponent<VehicleParent>())
      controller->verticalInput = clamp(in.touchAxis("Lean") + in.axis(h->flipAxis), -1.0f, 1.0f);
}

}  // namespace airtime
