#include "input/control_script.h"

#include <cmath>

#include "platform/input.h"
#include "platform/world.h"

namespace airtime {

void ControlScript::visitFields(FieldVisitor& f) {
  ControlHub::visitFields(f);
  field(f, "analogStickX", analogStickX);
  field(f, "analogStickY", analogStickY);
  field(f, "reset", reset);
  field(f, "ETCAccel", ETCAccel);
  field(f, "ETCBrake", ETCBrake);
  field(f, "leanInput", leanInput);
  field(f, "accelerometerInput", accelerometerInput);
  field(f, "accelerometerInputActual", accelerometerInputActual);
  field(f, "accelerometerDeadzone", accelerometerDeadzone);
  field(f, "flipSensitivity", flipSensitivity);
  field(f, "invertAccelerometer", invertAccelerometer);
  field(f, "spawnVehicle", spawnVehicle);
}

void ControlScript::onFrame() {
  shared.globalAccel = ETCAccel;
  shared.globalBrake = ETCBrake;
  shared.globalAnalog = leanInput;
  ControlHub::onFrame();
  blendTilt();
  mergeStickAndTilt();
}

bool ControlScript::restartPressed() const {
  return ControlHub::restartPressed() || world().input().pressed(reset);
}

// The blend factor reaches 1 at a delta of 10 ms, so at normal speed the tilt follows the raw value at once
// and only slow motion smooths it.
void ControlScript::blendTilt() {
  accelerometerInputActual =
      lerp(accelerometerInputActual, clamp(accelerometerInput, -1.0f, 1.0f), shared.delta * 0.1f);
  if (std::fabs(accelerometerInputActual) < accelerometerDeadzone) accelerometerInputActual = 0.0f;
}

// On x the stronger of stick and tilt wins; y is the stick's alone.
void ControlScript::mergeStickAndTilt() {
  Input& input = world().input();
  if (!analogStickX.empty() && !analogStickY.empty())
    shared.globalAnalog = {input.touchAxis(analogStickX), input.touchAxis(analogStickY)};
  if (std::fabs(accelerometerInputActual) > std::fabs(shared.globalAnalog.x))
    shared.globalAnalog.x = accelerometerInputActual * flipSensitivity * (invertAccelerometer ? -1.0f : 1.0f);
}

}  // namespace airtime
