// The on-screen touch controls at work: at the start of each frame, after the input state has its touches,
// a finger that lands on a control is handed to it and followed until it lifts or is cancelled; then the
// controls' values go to the touch axes and the buttons' release events to Input::touchButtonReleased.
// After the GUI pass it draws the controls as GUI shapes. Off until enabled (touch screens, `--touch`), so
// keys, pads and headless input files keep the touch axes to themselves otherwise.
#pragma once

#include <vector>

#include "engine/core/engine_system.h"

namespace airtime {

class GuiState;
class InputState;
class TouchControl;
class World;

class TouchOverlay final : public EngineSystem {
 public:
  TouchOverlay(World& world, InputState& input, GuiState& gui) : world_(world), input_(input), gui_(gui) {}

  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  void beginFrame() override;
  void render() override;

 private:
  std::vector<TouchControl*> liveControls();
  void routeTouches(const std::vector<TouchControl*>& controls);
  void publish(const std::vector<TouchControl*>& controls);

  World& world_;
  InputState& input_;
  GuiState& gui_;
  bool enabled_ = false;
};

}  // namespace airtime
