// The retained widgets at work: at the start of each frame (after the input state has its touches) every
// canvas is laid out and the pointer reaches its buttons and sliders; after the GUI pass the canvases are
// laid out again and drawn as GUI shapes, lowest sortingOrder first.
#pragma once

#include <map>
#include <vector>

#include "engine/core/engine_system.h"
#include "platform/object.h"

namespace airtime {

class Canvas;
class ScrollRect;
class GuiState;
class InputState;
class UiElement;
class World;

class UiSystem final : public EngineSystem {
 public:
  UiSystem(World& world, InputState& input, GuiState& gui) : world_(world), input_(input), gui_(gui) {}

  void beginFrame() override;
  void render() override;

 private:
  const std::vector<Canvas*>& canvases();  // live ones, lowest sortingOrder first
  UiElement* hit(const std::vector<Canvas*>& canvases, float x, float y);

  // What a finger on the screen holds: the widget it landed on (or the scroll view it drags), where it landed
  // and where it was in the previous frame.
  struct Grip {
    Ref<UiElement> target;
    Ref<ScrollRect> scroller;  // the scroll view around the widget, if any
    float landedX = 0.0f;
    float lastX = 0.0f;
  };

  World& world_;
  InputState& input_;
  GuiState& gui_;
  std::map<long long, Grip> captured_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> frameCanvases_;  // those the frame began with
};

}  // namespace airtime
