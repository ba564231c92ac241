// "FPS Display": the average frame rate, with two decimals, as the whole text of the Text on its node,
// every updateInterval seconds of game time. Each frame adds time scale / frame time (of game time), so the
// time scale cancels out: 60 frames a second reads 60.00 at any time scale. Frames in which game time does not
// advance (paused) count for nothing, and the read-out stays as it was.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

namespace airtime {

class FPSDisplay : public Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0.0f;  // the per-frame rates since the last read-out
  int frames = 0;
  float timeleft = 0.0f;
  Ref<Text> guiText;  // looked up at start

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
