// Draws the GUI pass with Dear ImGui into the renderer's window: the ImGui frame begins at the start of the
// frame (before the GUI pass) and is drawn after the scene, so add it to the engine after the renderer.
// Widgets sit at their pixel rectangles in one borderless, transparent window over the whole screen; the
// GUI's shapes (retained widgets, touch controls) are drawn behind that window, over the scene.
//
// The font is the renderer's (the "gui.font" setting's, else WenQuanYi Micro Hei); it covers the characters
// the GUI has been given, seeded with the game's known texts, and when a text brings a new character the atlas
// is rebuilt before the next frame. Without a usable font ImGui's own is used (the renderer has said why).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "engine/gui/gui_state.h"

struct ImDrawList;
union SDL_Event;

namespace airtime {

class Renderer;

class ImGuiLayer final : public EngineSystem, public GuiBackend {
 public:
  // Takes over gui's drawing until destroyed.
  ImGuiLayer(Renderer& renderer, GuiState& gui, float fontPixels = 18.0f);
  ~ImGuiLayer() override;
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool ok() const { return ok_; }
  // Mouse, touch and key events for the widgets (the app passes on what SDL delivers).
  void handle(const SDL_Event& event);

  void beginFrame() override;
  void render() override;

  // The loaded font has this character itself (not the fallback box).
  bool hasGlyph(char32_t c) const;
  // The renderer's font is in use (false: ImGui's own font).
  bool fontLoaded() const { return fontLoaded_; }

  // GuiBackend
  void label(int id, Rect rect, const std::string& text) override;
  bool button(int id, Rect rect, const std::string& text) override;
  float horizontalSlider(int id, Rect rect, float value, float min, float max) override;

 private:
  void buildFont();
  void drawShapes();
  void drawTurnedBox(ImDrawList& list, const GuiShape& shape, unsigned color);

  Renderer& renderer_;
  GuiState& gui_;
  float fontPixels_;
  bool ok_ = false;
  bool fontLoaded_ = false;
  bool inFrame_ = false;
  int builtGeneration_ = -1;
  void* context_ = nullptr;  // ImGuiContext
};

}  // namespace airtime
