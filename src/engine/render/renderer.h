// An SDL2 window with an OpenGL 3.3 core context that draws every live mesh renderer from the main camera:
// one directional light, simple diffuse shading and distance fog. It takes part in the frame loop as the
// drawing system. With SDL_VIDEODRIVER=offscreen it draws with no display at all.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "platform/render.h"

struct SDL_Window;

namespace airtime {

class World;

struct RendererOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Airtime";
  bool resizable = false;
  bool hidden = false;  // for screenshots: nothing is shown on screen
  bool gles = false;    // an OpenGL ES 3.0 context and GLSL ES 3.00 shaders, as on phones
};

class Renderer final : public EngineSystem {
 public:
  // Opens the window and the context; check ok() (and error() for why not).
  Renderer(World& world, const RendererOptions& options);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool ok() const { return context_ != nullptr && program_ != 0; }
  const std::string& error() const { return error_; }

  // Draws the frame (EngineSystem hook); present() shows it in the window.
  void render() override;
  void present();
  // Pixels of the last frame drawn, RGBA, top row first.
  std::vector<std::uint8_t> readPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Draw calls of the last frame drawn.
  int drawCalls() const { return drawCalls_; }
  // Follows a resized window.
  void resize(int width, int height);

  SDL_Window* window() const { return window_; }
  void* glContext() const { return context_; }
  bool gles() const { return gles_; }
  // Makes the window's context current, for other systems that draw into it.
  void makeCurrent() const;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  const GpuMesh& mesh(PrimitiveKind kind, PrimitiveAxis axis);
  bool buildProgram(const char* preamble);

  World& world_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  unsigned program_ = 0;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
  bool gles_ = false;
  std::string error_;
  std::map<std::pair<int, int>, GpuMesh> meshes_;
};

// True when a window can be shown: a display is named, or a video driver other than "offscreen" or "dummy".
bool displayAvailable();

// Writes RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace airtime
