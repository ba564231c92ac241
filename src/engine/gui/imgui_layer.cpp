/*
 * Draws GuiState's widgets and shapes through an ImGui context that this layer creates and owns.
 * Each frame, beginFrame rebuilds the font if needed and opens one full-screen window, the widget
 * calls fill it, and render adds the shapes, closes the window and draws. inFrame_ is true between
 * those two calls and makes the widget calls do nothing outside them; ok_ is true once both ImGui
 * backends have started. The widget calls do not select a context themselves: they rely on
 * beginFrame having left this layer's one current.
 */
#include "engine/gui/imgui_layer.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/render/renderer.h"
#include "platform/log.h"

namespace airtime {
namespace {

// Texts the game is known to show, so their glyphs are in the first atlas already.
constexpr const char* kKnownTexts = "跳跃：漂移：0123456789 Time Scale";

// Makes a context current for one block. The earlier context is read in the initializer list,
// before the body replaces it, and the destructor puts it back on every return path.
struct ContextScope {
  explicit ContextScope(void* context) : previous(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context));
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous); }
  ImGuiContext* previous;
};

}  // namespace

ImGuiLayer::ImGuiLayer(Renderer& renderer, GuiState& gui, float fontPixels)
    : renderer_(renderer), gui_(gui), fontPixels_(fontPixels) {
  // Leaves context_ null and ok_ false, so the other methods return at once and the destructor has
  // nothing to undo.
  if (!renderer_.ok()) return;
  IMGUI_CHECKVERSION();
  ImGuiContext* context = ImGui::CreateContext();
  context_ = context;
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  // With file names here, ImGui would write its window settings and log into the working
  // directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  renderer_.makeCurrent();
  if (!ImGui_ImplSDL2_InitForOpenGL(renderer_.window(), renderer_.glContext())) {
    log::warning("gui: the ImGui SDL backend does not start");
    return;
  }
  if (!ImGui_ImplOpenGL3_Init(renderer_.gles() ? "#version 300 es" : "#version 330 core")) {
    log::warning("gui: the ImGui OpenGL backend does not start");
    // The destructor shuts the backends down only when ok_ is set, so the half that did start has
    // to be stopped here.
    ImGui_ImplSDL2_Shutdown();
    return;
  }
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ok_ = true;
  buildFont();
  // Comes last, so a layer that failed to start is never handed widgets.
  gui_.setBackend(this);
}

// Uses both the renderer and the GUI, so they must outlive the layer. An open frame is ended
// first, then the backends go while their ImGui and GL contexts are current, and the ImGui context
// goes last.
ImGuiLayer::~ImGuiLayer() {
  if (context_ == nullptr) return;
  gui_.setBackend(nullptr);
  {
    ContextScope scope(context_);
    if (inFrame_) ImGui::EndFrame();
    if (ok_) {
      renderer_.makeCurrent();
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    }
  }
  // Stands outside the block so that ContextScope has already restored the earlier context.
  // beginFrame leaves this context current, so a later restore could select it again after its
  // destruction.
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

// Builds the atlas anew from the default ranges, the known texts and the characters collected so
// far. It needs this layer's ImGui context and the GL context current, and no ImGui frame open,
// since the atlas is locked during one.
void ImGuiLayer::buildFont() {
  ImGuiIO& io = ImGui::GetIO();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  builder.AddText(kKnownTexts);
  // ImGui's character type has 16 bits by default: U+1F600 would be cut to U+F600, so characters
  // above U+FFFF are left out.
  for (char32_t c : gui_.characters())
    if (c <= 0xFFFF) builder.AddChar(static_cast<ImWchar>(c));
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);

  // Without this the new font would be appended after the old one, and hasGlyph, which looks at
  // the first font, would keep asking the old one.
  io.Fonts->Clear();
  fontLoaded_ = false;
  if (const FontFile* font = renderer_.guiFont()) {
    ImFontConfig config;
    config.FontNo = 0;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.FontDataOwnedByAtlas = false;  // the renderer keeps the bytes
    // The atlas is built below, while `ranges` still lives.
    fontLoaded_ = io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(font->bytes.data()),
                                                 static_cast<int>(font->bytes.size()), fontPixels_, &config,
                                                 ranges.Data) != nullptr;
  }
  // Reached when the renderer has no font file or ImGui did not accept it; the atlas needs at
  // least one font to draw text.
  if (!fontLoaded_) {
    ImFontConfig config;
    config.SizePixels = fontPixels_;
    io.Fonts->AddFontDefault(&config);
  }
  io.Fonts->Build();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  // The pixels are in the GL texture now, so the copy in memory can go; the glyph table that
  // hasGlyph searches stays.
  io.Fonts->ClearTexData();
  builtGeneration_ = gui_.characterGeneration();
}

void ImGuiLayer::handle(const SDL_Event& event) {
  if (!ok_) return;
  ContextScope scope(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::beginFrame() {
  if (!ok_) return;
  // No ContextScope here: the context has to stay current for the widget calls that follow.
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  if (inFrame_) ImGui::EndFrame();  // the last frame was never drawn
  inFrame_ = false;
  renderer_.makeCurrent();
  // Must precede NewFrame, which locks the atlas. A character first shown during this frame
  // therefore gets its glyph in the next one.
  if (builtGeneration_ != gui_.characterGeneration()) buildFont();
  gui_.setScreenSize(renderer_.width(), renderer_.height());
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  // Begin reads both values, so they can be popped right after it without affecting anything drawn
  // later.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##airtime gui", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(2);
  inFrame_ = true;
}

// For example, a 100 by 40 box turned by 90 degrees has c = 0 and sn = 1, so its top-left corner
// (-50, -20) lands at (-20, 50) from the centre, which is the lower left on screen.
void ImGuiLayer::drawTurnedBox(ImDrawList& list, const GuiShape& s, unsigned color) {
  float turn = s.angle * 0.017453292f, c = std::cos(turn), sn = std::sin(turn);
  ImVec2 centre(s.rect.x + s.rect.width * 0.5f, s.rect.y + s.rect.height * 0.5f);
  // Corners from the top-left, clockwise; screen y grows downwards, so a counter-clockwise turn is
  // (x c + y s, -x s + y c) about the centre.
  auto corner = [&](float dx, float dy) { return ImVec2(centre.x + dx * c + dy * sn, centre.y - dx * sn + dy * c); };
  float hw = s.rect.width * 0.5f, hh = s.rect.height * 0.5f;
  ImVec2 p1 = corner(-hw, -hh), p2 = corner(hw, -hh), p3 = corner(hw, hh), p4 = corner(-hw, hh);
  if (s.picture) {
    auto name = static_cast<std::intptr_t>(renderer_.glTexture(*s.picture));
    list.AddImageQuad(reinterpret_cast<ImTextureID>(name), p1, p2, p3, p4, ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0),
                      ImVec2(0, 0), color);
  } else {
    list.AddQuadFilled(p1, p2, p3, p4, color);
  }
}

// Needs an open ImGui frame, so render calls it before ImGui::Render. Shapes are drawn in list
// order, later ones over earlier ones.
void ImGuiLayer::drawShapes() {
  // Behind every ImGui window, so the GUI pass's widgets stay on top.
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const GuiShape& s : gui_.shapes()) {
    ImVec2 min(s.rect.x, s.rect.y), max(s.rect.x + s.rect.width, s.rect.y + s.rect.height);
    ImU32 color = ImGui::ColorConvertFloat4ToU32(ImVec4(s.color.r, s.color.g, s.color.b, s.color.a));
    switch (s.kind) {
      case GuiShape::Kind::Box:
        if (s.angle != 0.0f) {
          drawTurnedBox(*list, s, color);
        } else if (s.picture) {
          // Textures keep their top row at v = 1.
          auto name = static_cast<std::intptr_t>(renderer_.glTexture(*s.picture));
          list->AddImageRounded(reinterpret_cast<ImTextureID>(name), min, max, ImVec2(0, 1), ImVec2(1, 0), color,
                                s.rounding);
        } else {
          list->AddRectFilled(min, max, color, s.rounding);
        }
        break;
      case GuiShape::Kind::Frame:
        list->AddRect(min, max, color, s.rounding, 0, 2.0f);
        break;
      case GuiShape::Kind::Circle:
        list->AddCircleFilled(ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f),
                              std::min(s.rect.width, s.rect.height) * 0.5f, color, 32);
        break;
      case GuiShape::Kind::Text: {
        ImFont* font = ImGui::GetFont();
        float size = s.textSize > 0 ? s.textSize : ImGui::GetFontSize();
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.text.c_str(), s.text.c_str() + s.text.size());
        // A text wider than its rectangle gets a negative offset: 80 pixels in 50 start 15 to the
        // left, and the clip cuts both ends equally.
        ImVec2 at(min.x + (s.rect.width - extent.x) * 0.5f, min.y + (s.rect.height - extent.y) * 0.5f);
        ImVec4 clip(min.x, min.y, max.x, max.y);
        list->AddText(font, size, at, color, s.text.c_str(), s.text.c_str() + s.text.size(), 0.0f, &clip);
        break;
      }
    }
  }
}

void ImGuiLayer::render() {
  if (!ok_ || !inFrame_) return;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  drawShapes();
  // Matches the Begin in beginFrame; ImGui::Render then ends the frame.
  ImGui::End();
  ImGui::Render();
  inFrame_ = false;
  renderer_.makeCurrent();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Searches the built atlas, not the font file: a character outside the ranges of the last
// buildFont gives false even if the file has it.
bool ImGuiLayer::hasGlyph(char32_t c) const {
  if (context_ == nullptr || c > 0xFFFF) return false;
  ContextScope scope(context_);
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (atlas->Fonts.empty()) return false;
  return atlas->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

void ImGuiLayer::label(int id, Rect rect, const std::string& text) {
  if (!inFrame_) return;
  ImGui::PushID(id);
  ImVec2 min(rect.x, rect.y), max(rect.x + rect.width, rect.y + rect.height);
  ImGui::PushClipRect(min, max, true);
  ImGui::SetCursorScreenPos(min);
  // The wrap position is relative to the window, while max is in screen pixels.
  ImGui::PushTextWrapPos(max.x - ImGui::GetWindowPos().x);
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::PopClipRect();
  ImGui::PopID();
}

bool ImGuiLayer::button(int id, Rect rect, const std::string& text) {
  if (!inFrame_) return false;
  // ImGui identifies a button by its text, so two with the same text need different ids to be told
  // apart.
  ImGui::PushID(id);
  ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
  bool clicked = ImGui::Button(text.c_str(), ImVec2(rect.width, rect.height));
  ImGui::PopID();
  return clicked;
}

float ImGuiLayer::horizontalSlider(int id, Rect rect, float value, float min, float max) {
  if (!inFrame_) return value;
  ImGui::PushID(id);
  ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
  ImGui::SetNextItemWidth(rect.width);
  // The slider's height is the font size plus twice this padding: a rectangle 40 high with an 18
  // pixel font gives 11, and 18 + 22 = 40. A rectangle lower than the font gets 0, and the slider
  // is then taller than it.
  float padY = std::max(0.0f, (rect.height - ImGui::GetFontSize()) * 0.5f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, padY));
  float v = value;
  ImGui::SliderFloat("##slider", &v, min, max, "%.2f");
  ImGui::PopStyleVar();
  ImGui::PopID();
  return v;
}

}  // namespace airtime
