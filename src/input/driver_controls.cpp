/*
 * Merges touch, key and pad input into the hub's fields once a frame and writes the steering
 * straight to the vehicle's controller; sums are clamped so that two sources together cannot
 * exceed full deflection.
 */
#include "input/driver_controls.h"

#include "platform/input.h"
#include <algorithm>

#include "platform/mathf.h"
#include "platform/node.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void DriverControls::onStart() {
  if (!hub) hub = node().getComponent<ControlScript>();
}

void DriverControls::onFrame() {
  ControlScript* h = hub.get();
  if (!h) return;
  const Input& in = world().input();
  h->ETCAccel = clamp(in.touchAxis("Accel") + in.axis(h->accelAxis), -1.0f, 1.0f);
  float handBrake = in.held(h->ebrakeButton) ? 1.0f : 0.0f;
  // The larger of the two, not their sum: a touch of 0.4 with the button held gives 1.
  h->ETCBrake = clamp(std::max(in.touchAxis("Brake"), handBrake), 0.0f, 1.0f);
  h->leanInput = {clamp(in.touchAxis("Lean") + in.axis(h->flipAxis), -1.0f, 1.0f), in.touchAxis("Vertical")};
  h->accelerometerInput = in.touchAxis("Tilt");
  ControlHub* chooser = vehicleHub ? vehicleHub.get() : h;
  if (Node* vehicle = chooser->newVehicle.get())
    if (auto* controller = vehicle->getComponent<VehicleParent>())
      controller->steerInput = clamp(in.touchAxis("Steer") + in.axis(h->steerAxis), -1.0f, 1.0f);
}

}  // namespace airtime
