/*
 * Averages per-frame rates over an interval counted down in game time, then writes the text and
 * starts a new interval.
 */
#include "flow/fps_display.h"

#include <cstdio>

#include "platform/log.h"
#include "platform/world.h"

namespace airtime {

void FPSDisplay::visitFields(FieldVisitor& f) {
  field(f, "updateInterval", updateInterval);
  field(f, "accum", accum);
  field(f, "frames", frames);
  field(f, "timeleft", timeleft);
  field(f, "guiText", guiText);
}

void FPSDisplay::onStart() {
  guiText = node().getComponent<Text>();
  if (!guiText) {
    log::info("FramesPerSecond needs a GUIText component!");
    setEnabled(false);
    return;
  }
  timeleft = updateInterval;
}

void FPSDisplay::onFrame() {
  const Time& time = world().time();
  float frameTime = time.deltaTime();
  // Also keeps the division below from a zero frame time.
  if (frameTime <= 0.0f) return;
  timeleft -= frameTime;
  // At half speed and 60 frames a second, 0.5 / (1/120) gives 60.
  accum += time.timeScale() / frameTime;
  ++frames;
  if (timeleft > 0.0f) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", accum / static_cast<float>(frames));
  if (guiText) guiText->text = text;
  // Restarts at the full interval; any overshoot is dropped.
  timeleft = updateInterval;
  accum = 0.0f;
  frames = 0;
}

}  // namespace airtime
