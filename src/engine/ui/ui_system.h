// The retained widgets at work: at the start of each frame (after the input state has its touches) every
// canvas is laid out and the pointer reaches its buttons and sliders; after the GUI pass the canvases are
// laid out again and drawn as GUI shapes, lowest sortingOrder first, noting what changed since the drawing
// before (the GUI's rebuild queues).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "platform/color.h"
#include "platform/gui.h"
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

  // What an element looked like when last drawn, to tell what the drawing redid (Gui::rebuildQueues).
  struct Drawn {
    std::shared_ptr<const bool> alive;  // held, so the key's address is not reused while it is here
    Rect rect;
    std::string text;
    Color color;
    const void* picture = nullptr;
    float size = 0.0f;  // a text's font size, a slider's value, 1 for a pressed button
  };
  static Drawn look(const UiElement& element);
  void noteRebuilds(const std::vector<Canvas*>& canvases);

  World& world_;
  InputState& input_;
  GuiState& gui_;
  std::map<long long, Grip> captured_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> frameCanvases_;  // those the frame began with
  std::map<const bool*, Drawn> lastDrawn_;
};

}  // namespace airtime
