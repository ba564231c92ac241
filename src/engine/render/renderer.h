// An SDL2 window with an OpenGL 3.3 core context that draws the scene from every enabled camera, lowest depth
// first: mesh renderers (their MeshFilter's mesh or a primitive, with their material), text meshes, particles
// and projectors, lit by the scene's Environment (its sun and hemisphere light), fogged with distance and
// backed by its sky for cameras that clear to it. Opaque surfaces show their front faces (clockwise as made)
// to perspective cameras, everything else both sides. Opaque and cutout surfaces go first, nearest first, then
// the sky where they left the picture empty, then the transparent and additive ones back to front without
// writing depth; standing scenery comes in batches (static_batches.h), and lit surfaces wholly beyond the
// fog's end are left out. It takes part in the frame loop as the drawing system. With SDL_VIDEODRIVER=offscreen it
// draws with no display at all.
//
// At quality level 0 particles are plain squares (no soft round sprite), projectors are not drawn (which
// saves their ray casts and the blended fill), the sky is its flat horizon colour, water is a plain surface
// and opaque textured surfaces take their texture's average colour instead of sampling it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/font_file.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/shader_programs.h"
#include "engine/render/static_batches.h"
#include "engine/render/texture_cache.h"
#include "platform/render.h"

struct SDL_Window;

namespace airtime {

class Environment;
class World;
struct FrameLighting;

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

  bool ok() const { return context_ != nullptr && programs_ != nullptr; }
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
  // Triangles the last frame drew, the sky and text included.
  int triangles() const { return triangles_; }
  // Mesh uploads since the window opened (a changed mesh goes up again).
  int meshUploads() const { return meshes_.uploads(); }
  // Follows a resized window.
  void resize(int width, int height);
  // The GL name of a texture in this window's context, uploaded on first use (for the GUI's pictures).
  unsigned glTexture(const Texture& texture) { return textures_.glTexture(texture); }

  // The "gui.font" setting's font, or the default font when the setting names none that can be used (said in
  // one warning); null, with one more warning, when neither can be used. Read on first use.
  const FontFile* guiFont();

  SDL_Window* window() const { return window_; }
  void* glContext() const { return context_; }
  bool gles() const { return gles_; }
  // Makes the window's context current, for other systems that draw into it.
  void makeCurrent() const;

 private:
  struct DrawItem;
  bool buildPrograms(const char* preamble);
  void drawCamera(Camera& camera, bool first);
  // What the camera shows, lit surfaces no farther than fogEnd.
  void collect(Camera& camera, float fogEnd, std::vector<DrawItem>& items);
  // How a surface of this material (or of its own colour, without one) is drawn at this frame's quality.
  void surfaceOf(const Material* material, Color ownColor, DrawItem& item);
  void draw(const DrawItem& item);
  void drawSky(const FrameLighting& lighting);
  // Geometry made this pass (particles, text, projected quads), in buffers reused from pass to pass.
  const GpuMesh& dynamicMesh(const VertexData& data);
  // The atlas of the "gui.font" setting's font, opened when the first text is drawn; null without the font.
  GlyphAtlas* glyphs();

  World& world_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<ShaderPrograms> programs_;
  unsigned frameBuffer_ = 0;  // the uniform buffer behind the shaders' "Frame" block
  std::unique_ptr<GpuMesh> skyDome_;  // made when the sky is first drawn
  unsigned currentProgram_ = 0;
  const Environment* environment_ = nullptr;  // this frame's
  int quality_ = 0;                           // this frame's
  bool oneSided_ = false;                     // this camera's opaque surfaces show their front faces only
  bool programWarned_ = false;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
  bool gles_ = false;
  std::string error_;
  MeshCache meshes_;
  StaticBatches staticBatches_;
  TextureCache textures_;
  std::vector<std::unique_ptr<GpuMesh>> dynamic_;
  std::size_t dynamicUsed_ = 0;
  std::unique_ptr<Texture> softSprite_, shadowDisc_;
  std::optional<FontFile> font_;
  bool fontTried_ = false;
  std::unique_ptr<GlyphAtlas> glyphs_;
};

// True when a window can be shown: a display is named, or a video driver other than "offscreen" or "dummy".
bool displayAvailable();

// Writes RGBA pixels (top row first) as a PNG, whole or not at all (an AtomicFile). Returns what went wrong in
// one line, or an empty text.
std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace airtime
