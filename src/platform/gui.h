// The immediate-mode GUI as onGui hooks see it: labels, buttons and horizontal sliders at pixel rectangles of
// the screen (x right, y down from the top-left corner). In the window the widgets are drawn and take the
// pointer; headless nothing is drawn, a slider keeps its value and a button is never clicked. Either way the
// widgets of the last GUI pass are kept, so tests and headless runs can see what the game put on screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace airtime {

class UiElement;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GuiWidget {
  enum class Kind { Label, Button, HorizontalSlider };
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;  // labels and buttons
  float value = 0;   // sliders: the value returned; buttons: 1 when clicked
  float min = 0, max = 0;
};

// What the retained widgets (platform/ui.h) redid in their last drawing, for diagnostics: the elements whose
// rectangle changed since the drawing before (layout) and the images, texts, sliders and buttons whose look
// changed (graphic), in drawing order. A widget new to the screen is in both.
struct UiRebuildQueues {
  std::vector<Ref<UiElement>> layout;
  std::vector<Ref<UiElement>> graphic;
};

class Gui {
 public:
  virtual ~Gui() = default;
  // The screen in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  virtual void label(Rect rect, std::string_view text) = 0;
  // True on the frame the button was clicked.
  virtual bool button(Rect rect, std::string_view text) = 0;
  // The value after this frame's dragging (min..max); with nothing dragged, value as given.
  virtual float horizontalSlider(Rect rect, float value, float min, float max) = 0;

  // The widgets of the latest GUI pass, in the order they were given.
  virtual const std::vector<GuiWidget>& drawn() const = 0;
  // As of the last drawing of the retained widgets.
  virtual const UiRebuildQueues& rebuildQueues() const = 0;
};

}  // namespace airtime
