// Clicks on immediate-mode GUI buttons for headless runs, by label: a click given before a frame presses the
// first button of that label in the frame's GUI pass. Nothing is drawn; sliders keep their values.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/gui_state.h"

namespace airtime {

class GuiClicks final : public GuiBackend {
 public:
  // Clicks for the next GUI pass.
  void arm(std::vector<std::string> labels);
  // The labels armed for the last pass that no button of it had; cleared by the call.
  std::vector<std::string> takeMissed();

  void label(int, Rect, const std::string&) override {}
  bool button(int id, Rect rect, const std::string& text) override;
  float horizontalSlider(int, Rect, float value, float, float) override { return value; }

 private:
  std::vector<std::string> armed_;
};

}  // namespace airtime
