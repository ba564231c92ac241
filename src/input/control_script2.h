// The control hub of scenes whose vehicles use the VehicleParent2 controller. Its touch controls carry an
// e-brake and a single steering value, published with the rest in ControlScript2::shared. The vehicle is the
// scene's own (connecting it to its camera and display at start comes with vehicle selection), so this hub
// never creates one.
#pragma once

#include "input/control_hub.h"

namespace airtime {

class ControlScript2 : public ControlHub {
 public:
  // This class's own published set, apart from ControlScript's.
  static inline ControlValues2 shared;

  bool noMenu = false;
  bool noHud = false;
  // Written by the scene's touch controls.
  float ETCAccel = 0.0f;
  float ETCBrake = 0.0f;
  float leanInput = 0.0f;
  bool ETCEBrake = false;

  void visitFields(FieldVisitor& f) override;
  void onFrame() override;

 protected:
  ControlValues& published() override { return shared; }
  bool spawnsFirstVehicle() const override { return false; }
};

}  // namespace airtime
