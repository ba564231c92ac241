/*
 * Drives a vehicle taken from the scene's list and connects the camera and the display to it.
 * Start publishes the settings, looks up the camera and display scripts, and then SpawnVehicle
 * makes the connections through them. Each frame copies the touch inputs into the shared values
 * before the common hub work, then checks whether a hidden display should come on.
 */
#include "input/control_script2.h"

#include "camera/camera_script_2.h"
#include "hud/hud_script2.h"
#include "platform/log.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {

void ControlScript2::visitFields(FieldVisitor& f) {
  ControlHub::visitFields(f);
  field(f, "noMenu", noMenu);
  field(f, "noHud", noHud);
  field(f, "ETCAccel", ETCAccel);
  field(f, "ETCBrake", ETCBrake);
  field(f, "leanInput", leanInput);
  field(f, "ETCEBrake", ETCEBrake);
  field(f, "newVehicleScript", newVehicleScript);
  field(f, "hudScript", hudScript);
}

void ControlScript2::onStart() {
  // Has to come first: it publishes the camera that the lookup below reads from shared.
  ControlHub::onStart();
  if (noMenu && title) title->setActive(false);
  if (Node* cam = shared.cam.get()) shared.camScript = cam->getComponent<CameraScript_2>();
  if (hud) hudScript = hud->getComponent<HUDScript2>();
  // Comes last because it uses the camera and display scripts found above.
  SpawnVehicle();
}

// Creates no node: the front entry of vehicles itself becomes the driven vehicle. With an empty
// list the references become null, the error is logged and the camera's target is cleared. The
// metric setting published at start is replaced by false.
void ControlScript2::SpawnVehicle() {
  boostType = 0;
  automaticShift = true;
  shared.metricUnits = false;
  newVehicle = vehicles.empty() ? nullptr : vehicles.front();
  newVehicleScript = newVehicle ? newVehicle->getComponent<VehicleParent2>() : nullptr;
  if (VehicleParent2* controller = newVehicleScript.get()) {
    controller->autoShift = true;
    controller->boostType = 0;
  }
  if (!newVehicle) log::error("ControlScript2 on '" + node().name() + "': no vehicle in its vehicles list to drive");
  else if (!newVehicleScript) log::error("ControlScript2 on '" + node().name() + "': its vehicle has no VehicleParent2");
  if (CameraScript_2* camera = shared.camScript.get()) camera->target = newVehicle;
  if (hud && !noHud) showDisplay(newVehicle.get());
  if (title) title->setActive(false);
}

void ControlScript2::onFrame() {
  shared.globalAccel = ETCAccel;
  shared.globalBrake = ETCBrake;
  shared.globalEbrake = ETCEBrake;
  shared.globalSteer = leanInput;
  ControlHub::onFrame();
  // A display the scene switched off comes on once the camera follows a vehicle.
  CameraScript_2* camera = shared.camScript.get();
  // Showing the display makes activeSelf true, so this does not repeat on every frame.
  if (hud && noMenu && !noHud && !hud->activeSelf() && camera && camera->target) showDisplay(camera->target.get());
}

// Callers must check hud first, as it is used here without a test. The display is switched on even
// when there is no vehicle or script to connect.
void ControlScript2::showDisplay(Node* vehicleShown) {
  hud->setActive(true);
  HUDScript2* display = hudScript.get();
  if (display && vehicleShown) static_cast<VehicleFollower&>(*display).followVehicle(*vehicleShown);
}

}  // namespace airtime
