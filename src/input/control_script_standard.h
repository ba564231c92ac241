// The input hub with the debug vehicle menu ("ControlScript - Standard" in scene files). Like ControlScript1
// it keeps the time, restarts the scene, returns a fallen vehicle and draws the "Time Scale" slider, into a
// shared set of its own that nothing else reads (the vehicles it makes read ControlScript's). Until a vehicle
// is chosen its GUI pass also shows the menu: thirteen vehicle buttons and four setting buttons (automatic
// gears, boost type, graphics quality, units). A vehicle button makes that vehicle from the hub's `vehicles`,
// gives it the chosen gears, boost type and boost floors, points the chase camera and the display at it and
// hides the menu for good; the slider stays.
#pragma once

#include "input/control_script1.h"
#include "input/vehicle_menu_rules.h"

namespace airtime {

class VehicleParent;

class ControlScriptStandard : public ControlScript1 {
 public:
  static inline ControlValues shared;

  void onGui() override;

 protected:
  ControlValues& published() override { return shared; }
  bool spawnsFirstVehicle() const override { return false; }

 private:
  void drawMenu();
  MenuSettings currentSettings();
  void applySettings(const MenuSettings& settings);
  void chooseVehicle();
  void applyBoostFloors(VehicleParent& controller) const;
  void showVehicle(Node& car);
};

// An identical second copy of the menu hub ("BKP_ControlScript1"), with a shared set of its own.
class BKP_ControlScript1 : public ControlScriptStandard {
 public:
  static inline ControlValues shared;

 protected:
  ControlValues& published() override { return shared; }
};

}  // namespace airtime
