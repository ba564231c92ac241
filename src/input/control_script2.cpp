#include "input/control_script2.h"

namespace airtime {

void ControlScript2::visitFields(FieldVisitor& f) {
  ControlHub::visitFields(f);
  field(f, "noMenu", noMenu);
  field(f, "noHud", noHud);
  field(f, "ETCAccel", ETCAccel);
  field(f, "ETCBrake", ETCBrake);
  field(f, "leanInput", leanInput);
  field(f, "ETCEBrake", ETCEBrake);
}

void ControlScript2::onFrame() {
  shared.globalAccel = ETCAccel;
  shared.globalBrake = ETCBrake;
  shared.globalEbrake = ETCEBrake;
  shared.globalSteer = leanInput;
  ControlHub::onFrame();
}

}  // namespace airtime
