// The control hub of scenes with on-screen touch controls and tilt. Besides what every hub does, it merges the
// touch controls, an optional touch-pack stick and the smoothed tilt into ControlScript::shared every frame.
// (Web-browser builds shortened the main camera's far clip at start; the game is never built for one.)
#pragma once

#include <string>

#include "input/control_hub.h"

namespace airtime {

class ControlScript : public ControlHub {
 public:
  // The process-wide values this class publishes (its variants have sets of their own).
  static inline ControlValues shared;

  // Names of two touch-pack axes; when both are set they drive globalAnalog instead of leanInput.
  std::string analogStickX;
  std::string analogStickY;
  // A second restart button.
  std::string reset;
  // Written by the scene's touch controls and tilt source.
  float ETCAccel = 0.0f;
  float ETCBrake = 0.0f;
  Vector2 leanInput;
  float accelerometerInput = 0.0f;
  // The tilt after smoothing and the dead zone.
  float accelerometerInputActual = 0.0f;
  float accelerometerDeadzone = 0.15f;
  float flipSensitivity = 2.0f;
  bool invertAccelerometer = true;
  // False for a hub that only publishes and takes the controls while another object makes the vehicle (the
  // debug vehicle menu of the Vehicle Test scene): it then creates none on the first frame and expects none.
  bool spawnVehicle = true;

  void visitFields(FieldVisitor& f) override;
  void onFrame() override;

 protected:
  ControlValues& published() override { return shared; }
  bool restartPressed() const override;
  bool spawnsFirstVehicle() const override { return spawnVehicle; }

 private:
  void blendTilt();
  void mergeStickAndTilt();
};

}  // namespace airtime
