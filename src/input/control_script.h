// The scene's input and timing hub. It publishes ControlScript::shared every frame and step, restarts the
// scene on the restart buttons, returns a vehicle that fell out of the world, and creates the first vehicle
// when the scene holds none.
#pragma once

#include <string>
#include <vector>

#include "input/control_values.h"
#include "platform/component.h"

namespace airtime {

class ControlScript : public Component {
 public:
  // The process-wide values this class publishes (its variants have sets of their own).
  static inline ControlValues shared;

  Ref<Node> vehicle;
  int vehicleIndex = -1;
  Ref<Node> newVehicle;
  std::vector<Ref<Node>> vehicles;
  Vector3 spawnPointSet{0, 7, 0};
  Vector3 spawnRotation{0, 0, 1};
  Ref<Node> mainCam;
  Ref<Node> title;
  bool automaticShift = true;
  int boostType = 0;
  bool useMetricUnits = false;
  bool setBoostPower = true;
  Ref<Node> hud;
  float fallLimit = -300.0f;
  Ref<Node> tireMarkObject;
  int tireMarkLengthSet = 100;
  int tireMarkQualitySet = 10;
  int tireMarkTimeSet = 10000;

  std::string accelAxis = "Accel";
  std::string gasAxis = "Gas";
  std::string brakeAxis = "Brake";
  std::string steerAxis = "Horizontal";
  std::string flipAxis = "Vertical";
  std::string rollAxis = "Roll";
  std::string boostButton = "Boost";
  std::string ebrakeButton = "EBrake";
  std::string upShiftButton = "UpShift";
  std::string downShiftButton = "DownShift";
  std::string camAxisX = "CameraX";
  std::string camAxisY = "CameraY";
  std::string changeCamModeButton = "Camera Mode";
  std::string changeCamPosButton = "Camera Pos";
  std::string lookBackButton = "Fire2";
  std::string resetButton = "Reset";
  std::string respawnButton = "Respawn";
  std::string restartButton = "Restart";

  std::string analogStickX;
  std::string analogStickY;
  std::string reset;
  float ETCAccel = 0.0f;
  float ETCBrake = 0.0f;
  Vector2 leanInput;
  float accelerometerInput = 0.0f;
  float accelerometerInputActual = 0.0f;
  float accelerometerDeadzone = 0.15f;
  float flipSensitivity = 2.0f;
  bool invertAccelerometer = true;

  int executionOrder() const override { return execution_order::kControlHub; }
};

}  // namespace airtime
