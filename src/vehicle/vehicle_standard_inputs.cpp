// The standard controller's inputs: the named axes and buttons themselves, in the physics step and the frame
// update alike. On the ground the axis assist mixes the steer and flip axes of a stick, so that a stick pushed
// diagonally steers and leans harder; keys (the names held as buttons) steer and lean plainly.
#include <cmath>

#include "platform/input.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent_standard.h"

namespace airtime {

void VehicleParentStandard::readStepControls() { readNamedControls(); }

void VehicleParentStandard::readFrameControls() { readNamedControls(); }

void VehicleParentStandard::readNamedControls() {
  const ControlValues& c = controls();
  const Input& input = world().input();
  accelInput = input.axis(c.accelAxisStatic);
  gasInput = input.axis(c.gasAxisStatic);
  // Positive while braking: brakeConstant = -brakeInput then brakes with manual gears as well.
  brakeInput = input.axis(c.brakeAxisStatic);
  ebrakeInput = input.axis(c.ebrakeButtonStatic);
  ebrakeButton = input.held(c.ebrakeButtonStatic);
  ebrakeButtonDown = input.pressed(c.ebrakeButtonStatic);
  boostButton = input.held(c.boostButtonStatic);
  boostButtonDown = input.pressed(c.boostButtonStatic);
  boostButtonUp = input.released(c.boostButtonStatic);

  float steerAxis = input.axis(c.steerAxisStatic);
  float flipAxis = input.axis(c.flipAxisStatic);
  bool keys = input.held(c.steerAxisStatic) || input.held(c.flipAxisStatic);
  if (!keys && axisAssist && oneGrounded) {
    steerInput = steerAxis * (std::fabs(flipAxis) + 1.0f);
    verticalInput = flipAxis * (std::fabs(steerAxis) + 1.0f);
  } else {
    steerInput = steerAxis;
    verticalInput = flipAxis;
  }
}

}  // namespace airtime
