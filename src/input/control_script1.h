// The control hub of scenes without touch controls: frame time, restart, fall return and first spawn, with a
// time-scale slider on screen. The slider's label and drawing wait for the immediate-mode GUI seam; what it
// drives, the physics step following the time scale, is the hub's GUI pass.
#pragma once

#include "input/control_hub.h"

namespace airtime {

class ControlScript1 : public ControlHub {
 public:
  // This class's own published set, apart from ControlScript's.
  static inline ControlValues shared;

 protected:
  ControlValues& published() override { return shared; }
};

}  // namespace airtime
