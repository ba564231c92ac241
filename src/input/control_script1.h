// The control hub of scenes without touch controls: frame time, restart, fall return and first spawn, with a
// time-scale slider on screen. Its GUI pass draws the "Time Scale" label and the slider, which sets the time
// scale; the physics step then follows the time scale.
#pragma once

#include "input/control_hub.h"

namespace airtime {

class ControlScript1 : public ControlHub {
 public:
  // This class's own published set, apart from ControlScript's.
  static inline ControlValues shared;

  // The label at (0.02, 0.05) of the screen, 100 x 100 pixels; the slider (0..1) at (0.02, 0.1), a tenth of
  // the screen wide and 20 pixels high.
  void onGui() override;

 protected:
  ControlValues& published() override { return shared; }
};

}  // namespace airtime
