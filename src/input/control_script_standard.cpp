/*
 * Draws the vehicle menu in immediate mode and carries out the choice made in it. A GUI pass draws
 * the buttons and records a press in vehicleIndex or in the settings; an index other than -1 then
 * makes the vehicle within the same pass. The `vehicle` reference doubles as the sign that the
 * menu is done, so later passes end after the base hub's GUI. Gears and boost type wait on the hub
 * until the vehicle is made, while quality and units take effect at the press.
 */
#include "input/control_script_standard.h"

#include <string>

#include "camera/camera_script.h"
#include "hud/hud_script.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void ControlScriptStandard::onGui() {
  ControlScript1::onGui();
  // Once a vehicle is chosen only the slider is left.
  if (vehicle) return;
  if (title) title->setActive(true);
  drawMenu();
  if (vehicleIndex != -1) chooseVehicle();
}

void ControlScriptStandard::drawMenu() {
  Gui& gui = world().gui();
  int w = gui.screenWidth(), h = gui.screenHeight();
  for (std::size_t i = 0; i < kVehicleButtons.size(); ++i)
    if (gui.button(vehicleButtonRect(kVehicleButtons[i], w, h), kVehicleButtons[i].label))
      vehicleIndex = static_cast<int>(i);
  for (MenuSetting setting : kMenuSettings) {
    // Read afresh for each button, so that a press applied earlier in the loop is not overwritten
    // by an older copy.
    MenuSettings settings = currentSettings();
    if (gui.button(settingButtonRect(setting, w, h), settingLabel(setting, settings)))
      applySettings(pressSetting(setting, settings));
  }
}

MenuSettings ControlScriptStandard::currentSettings() {
  return {automaticShift, boostType, world().graphics().qualityLevel(), published().metricUnits};
}

void ControlScriptStandard::applySettings(const MenuSettings& settings) {
  automaticShift = settings.automaticShift;
  boostType = settings.boostType;
  // Set only on a real change, because a press of any setting comes through here.
  if (settings.qualityLevel != world().graphics().qualityLevel()) world().graphics().setQualityLevel(settings.qualityLevel);
  // Goes through the virtual published(), so a subclass with its own shared set gets the units
  // there.
  published().metricUnits = settings.metricUnits;
}

void ControlScriptStandard::chooseVehicle() {
  // The sign is tested before the cast, which would turn a negative index into a huge one; an
  // empty entry in the list counts as not listed.
  bool listed = vehicleIndex >= 0 && static_cast<std::size_t>(vehicleIndex) < vehicles.size() &&
                vehicles[static_cast<std::size_t>(vehicleIndex)];
  if (!listed) {
    log::error("vehicle menu on '" + node().name() + "': no vehicle template at index " + std::to_string(vehicleIndex));
    // Back to "nothing chosen": the menu stays usable and the error is logged once per press, not
    // on every pass.
    vehicleIndex = -1;
    return;
  }
  // `vehicle` keeps the template, `newVehicle` the instance made from it.
  vehicle = vehicles[static_cast<std::size_t>(vehicleIndex)];
  Node& car = world().instantiate(*vehicle, spawnPointSet, look(spawnRotation, Vector3::up()));
  newVehicle = car;
  if (auto* controller = car.getComponent<VehicleParent>()) {
    controller->autoShift = automaticShift;
    controller->boostType = boostType;
    if (setBoostPower) applyBoostFloors(*controller);
  }
  showVehicle(car);
  if (title) title->setActive(false);
}

void ControlScriptStandard::applyBoostFloors(VehicleParent& controller) const {
  BoostSettings floors = boostPowerFloors(boostType, {controller.boostBurnRate, controller.boostPower});
  controller.boostBurnRate = floors.burnRate;
  controller.boostPower = floors.power;
}

// The chase camera takes the vehicle (its zoom added to the distance) and the display shows it.
void ControlScriptStandard::showVehicle(Node& car) {
  if (Node* cam = published().cam.get())
    if (auto* camera = cam->getComponent<CameraScript>()) static_cast<VehicleFollower&>(*camera).followVehicle(car);
  if (Node* display = hud.get()) {
    display->setActive(true);
    if (auto* script = display->getComponent<HUDScript>()) static_cast<VehicleFollower&>(*script).followVehicle(car);
  }
}

}  // namespace airtime
