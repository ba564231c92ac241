// The engine's GUI: records every widget of the frame's GUI pass, and hands the widgets to a drawing backend
// when the window has one (ImGuiLayer). With no backend it is pure logic: a slider returns its value as given, buttons
// are never clicked. The list of widgets is cleared at the start of each frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "platform/color.h"
#include "platform/gui.h"
#include "platform/material.h"

namespace airtime {

// A flat shape or a text that the retained widgets and the touch controls draw, under the GUI pass's widgets.
// Rectangles are pixels from the screen's top-left; a circle fills its rectangle's inscribed circle.
struct GuiShape {
  enum class Kind { Box, Frame, Circle, Text };
  Kind kind = Kind::Box;
  Rect rect;
  Color color = Color::white();
  std::string text;      // Text: centred in rect
  float rounding = 0;    // Box, Frame: corner radius in pixels
  float textSize = 0;    // Text: pixels; 0 for the GUI font's size
  const Texture* picture = nullptr;  // Box: the picture stretched over rect, tinted by color
  float angle = 0;       // Box: turned about its centre by this many degrees counter-clockwise (then not rounded)
};

// What draws the widgets in a window.
class GuiBackend {
 public:
  virtual ~GuiBackend() = default;
  virtual void label(int id, Rect rect, const std::string& text) = 0;
  virtual bool button(int id, Rect rect, const std::string& text) = 0;
  virtual float horizontalSlider(int id, Rect rect, float value, float min, float max) = 0;
};

class GuiState final : public Gui, public EngineSystem {
 public:
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  void label(Rect rect, std::string_view text) override;
  bool button(Rect rect, std::string_view text) override;
  float horizontalSlider(Rect rect, float value, float min, float max) override;
  const std::vector<GuiWidget>& drawn() const override { return drawn_; }
  const UiRebuildQueues& rebuildQueues() const override { return rebuildQueues_; }
  void setRebuildQueues(UiRebuildQueues queues) { rebuildQueues_ = std::move(queues); }

  // Adds a shape to this frame's drawing; the window's backend draws them all after the GUI pass.
  void shape(GuiShape shape);
  const std::vector<GuiShape>& shapes() const { return shapes_; }

  // While an overlay covers the screen (an ad card), the GUI pass's widgets are recorded but not drawn and none
  // is pressed, and the retained widgets take no pointer; the overlay's own buttons go through overlayButton.
  void setCovered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }
  bool overlayButton(Rect rect, std::string_view text);

  // Null for none (headless).
  void setBackend(GuiBackend* backend) { backend_ = backend; }
  // A window draws the widgets and a player can press the buttons.
  bool hasBackend() const { return backend_ != nullptr; }
  // Every character (code point) any label or button has shown, for the font's glyph ranges.
  const std::set<char32_t>& characters() const { return characters_; }
  // Grows each time a text brings a character not seen before.
  int characterGeneration() const { return generation_; }

  void beginFrame() override {
    drawn_.clear();
    shapes_.clear();
  }

 private:
  void collect(std::string_view text);

  int width_ = 1280, height_ = 720;
  GuiBackend* backend_ = nullptr;
  bool covered_ = false;
  std::vector<GuiWidget> drawn_;
  std::vector<GuiShape> shapes_;
  UiRebuildQueues rebuildQueues_;
  std::set<char32_t> characters_;
  int generation_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace airtime
