// The control hub of scenes whose vehicles use the VehicleParent2 controller. Its touch controls carry an
// e-brake and a single steering value, published with the rest in ControlScript2::shared. The vehicle is the
// scene's own: at start SpawnVehicle takes the first of `vehicles` as it stands, with automatic gears, boost
// type 0 and imperial units, and points the chase camera and the display at it; a display that the scene
// leaves for later is shown once the camera has a vehicle. This hub never creates a vehicle.
#pragma once

#include "input/control_hub.h"

namespace airtime {

class HUDScript2;
class VehicleParent2;

class ControlScript2 : public ControlHub {
 public:
  // This class's own published set, apart from ControlScript's.
  static inline ControlValues2 shared;

  bool noMenu = false;
  bool noHud = false;
  Ref<VehicleParent2> newVehicleScript;
  Ref<HUDScript2> hudScript;
  // Written by the scene's touch controls.
  float ETCAccel = 0.0f;
  float ETCBrake = 0.0f;
  float leanInput = 0.0f;
  bool ETCEBrake = false;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onFrame() override;

  // Drives the first of `vehicles` (an object of the scene) and connects the chase camera and the display.
  void SpawnVehicle();

 protected:
  ControlValues& published() override { return shared; }
  bool spawnsFirstVehicle() const override { return false; }

 private:
  void showDisplay(Node* vehicleShown);
};

}  // namespace airtime
