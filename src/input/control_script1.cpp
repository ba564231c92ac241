/*
 * Puts a time-scale slider in front of the hub's GUI pass, laid out in fractions of the screen.
 */
#include "input/control_script1.h"

#include "platform/gui.h"
#include "platform/time.h"
#include "platform/world.h"

namespace airtime {

void ControlScript1::onGui() {
  Gui& gui = world().gui();
  auto w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
  gui.label({w * 0.02f, h * 0.05f, 100.0f, 100.0f}, "Time Scale");
  Time& time = world().time();
  time.setTimeScale(gui.horizontalSlider({w * 0.02f, h * 0.1f, w * 0.1f, 20.0f}, time.timeScale(), 0.0f, 1.0f));
  // Runs after the slider so the physics step uses the scale just chosen.
  ControlHub::onGui();
}

}  // namespace airtime
