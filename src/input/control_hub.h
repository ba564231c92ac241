// What every control hub of a scene does: publish the input names and scene settings at start, the time
// measures every frame and step, restart the scene on the restart button, put a vehicle that fell out of the
// world back at the respawn point and create the first vehicle when the scene holds none. Each hub class
// publishes its own set of values; ControlScript, ControlScript1 and ControlScript2 differ at the points
// below.
#pragma once

#include <string>
#include <vector>

#include "input/control_values.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/node.h"

namespace airtime {

class ControlHub : public Component {
 public:
  // vehicle, vehicleIndex, title, automaticShift, boostType, setBoostPower and hud are scene settings of the
  // vehicle menus, which read them here by name.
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
  // Published as boostMaterials: one material per boost type.
  std::vector<Ref<Material>> hudBoostMaterials;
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

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kControlHub; }

  void onStart() override;
  // Frame time, restart, then the vehicle; the touch-control hubs merge their controls around this.
  void onFrame() override;
  void onPhysicsStep() override;
  // The physics step follows the time scale, so slow motion stays as smooth as normal speed.
  void onGui() override;

  // Where a respawn and a fall out of the world put the vehicle from now on, and the way it then faces.
  void moveSpawnPoint(Vector3 position, Vector3 forward);

 protected:
  // The class's own published set.
  virtual ControlValues& published() = 0;
  virtual bool restartPressed() const;
  // False for hubs whose vehicle is chosen at start instead.
  virtual bool spawnsFirstVehicle() const { return true; }

 private:
  void restartScene();
  // Returns a fallen vehicle to the respawn point, or creates the first vehicle when there is none.
  void keepVehicleInWorld();
  void returnFallenVehicle(Node& car);
  void spawnFirstVehicle();
};

}  // namespace airtime
