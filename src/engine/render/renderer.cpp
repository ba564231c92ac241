#include "engine/render/renderer.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/gui/gui_state.h"
#include "engine/log/printable.h"
#include "engine/render/effect_quads.h"
#include "engine/render/graphics_state.h"
#include "engine/render/shaders.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/text_layout.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/node.h"
#include "platform/particles.h"
#include "platform/projector.h"
#include "platform/storage.h"
#include "platform/text_mesh.h"
#include "platform/world.h"

namespace airtime {
namespace {

// Column-major, as GL reads it.
using Matrix = std::array<float, 16>;

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = sum;
    }
  return m;
}

Matrix fromColumns(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3) {
  return {c0.x, c0.y, c0.z, 0, c1.x, c1.y, c1.z, 0, c2.x, c2.y, c2.z, 0, c3.x, c3.y, c3.z, 1};
}

// Camera axes: x right, y up, z forward (left-handed, like the world).
Matrix viewMatrix(const Camera& camera) {
  const Node& node = camera.node();
  Vector3 r = node.right(), u = node.up(), f = node.forward(), p = node.position();
  return {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0, -dot(r, p), -dot(u, p), -dot(f, p), 1};
}

// Maps camera depth near..far to -1..1 with +z into the screen, matching Camera's viewport points.
Matrix projectionMatrix(const Camera& camera) {
  float n = camera.nearClipPlane, f = camera.farClipPlane, aspect = camera.aspect();
  if (camera.orthographic) {
    float h = camera.orthographicSize;
    return {1 / (h * aspect), 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, 2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
  }
  float t = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  return {1 / (t * aspect), 0, 0, 0, 0, 1 / t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
}

float atLeast(float v) { return std::fabs(v) < 1e-4f ? 1e-4f : v; }

Matrix primitiveMatrix(const MeshRenderer& renderer) {
  const Node& node = renderer.node();
  Vector3 size = renderer.size;
  if (renderer.primitive == PrimitiveKind::Plane) size.y = 1.0f;  // flat anyway
  return fromColumns(node.transformVector(Vector3::right() * atLeast(size.x)),
                     node.transformVector(Vector3::up() * atLeast(size.y)),
                     node.transformVector(Vector3::forward() * atLeast(size.z)), node.transformPoint(renderer.center));
}

Matrix nodeMatrix(const Node& node) {
  return fromColumns(node.transformVector(Vector3::right()), node.transformVector(Vector3::up()),
                     node.transformVector(Vector3::forward()), node.position());
}

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool blended(BlendMode mode) { return mode == BlendMode::Transparent || mode == BlendMode::Additive; }

unsigned compile(GLenum type, const char* preamble, const char* body, std::string& error) {
  unsigned shader = glCreateShader(type);
  const char* parts[] = {preamble, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    error = std::string("shader does not compile: ") + text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

struct Renderer::DrawItem {
  const GpuMesh* mesh = nullptr;
  Matrix model = kIdentity;
  Color color = Color::white();
  const Texture* texture = nullptr;  // null: white
  BlendMode blend = BlendMode::Opaque;
  float cutoff = -1.0f;
  bool unlit = false;
  float viewDepth = 0.0f;  // of the item's middle: blended items are drawn farthest first
};

Renderer::Renderer(World& world, const RendererOptions& options)
    : world_(world), width_(options.width), height_(options.height), gles_(options.gles) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no video: ") + SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                             flags);
  if (window_ == nullptr) {
    error_ = std::string("no window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error_ = std::string(options.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (!buildProgram(options.gles ? shaders::kEsPreamble : shaders::kDesktopPreamble)) return;
  log::info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Renderer::~Renderer() {
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, context_);
    meshes_.clear();
    textures_.clear();
    dynamic_.clear();
    if (program_ != 0) glDeleteProgram(program_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::buildProgram(const char* preamble) {
  unsigned vs = compile(GL_VERTEX_SHADER, preamble, shaders::kSurfaceVertex, error_);
  if (vs == 0) return false;
  unsigned fs = compile(GL_FRAGMENT_SHADER, preamble, shaders::kSurfaceFragment, error_);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    error_ = std::string("shaders do not link: ") + text;
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  uniforms_.model = glGetUniformLocation(program_, "uModel");
  uniforms_.color = glGetUniformLocation(program_, "uColor");
  uniforms_.cutoff = glGetUniformLocation(program_, "uCutoff");
  uniforms_.unlit = glGetUniformLocation(program_, "uUnlit");
  return true;
}

void Renderer::resize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Renderer::render() {
  drawCalls_ = 0;
  if (!ok()) return;
  SDL_GL_MakeCurrent(window_, context_);
  // The window's events go to the input source; the size is read here instead.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w > 0 && h > 0 && (w != width_ || h != height_)) resize(w, h);
  if (auto* graphics = dynamic_cast<GraphicsState*>(&world_.graphics())) graphics->setScreenSize(width_, height_);
  glViewport(0, 0, width_, height_);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.53f, 0.70f, 0.88f, 1.0f);  // under a first camera that clears depth only
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> cameras;
  world_.forEachLiveComponent([&](Component& c) {
    if (auto* camera = dynamic_cast<Camera*>(&c)) cameras.push_back(camera);
    return true;
  });
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (!white_) {
    white_ = makeWhiteTexel();
    softSprite_ = makeSoftSprite(64);
    shadowDisc_ = makeShadowDisc(64);
  }
  for (Camera* camera : cameras) drawCamera(*camera);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  meshes_.prune();
  textures_.prune();
}

void Renderer::drawCamera(Camera& camera) {
  camera.pixelWidth = width_;
  camera.pixelHeight = height_;
  Color sky = camera.backgroundColor;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // The picture stays opaque whatever is blended into it (screenshots keep their alpha channel).
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // shapes are drawn from both sides: scaled and mirrored nodes stay whole
  glUseProgram(program_);
  Matrix viewProjection = multiply(projectionMatrix(camera), viewMatrix(camera));
  glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, viewProjection.data());
  Vector3 light = Vector3{0.35f, 0.85f, -0.4f}.normalized();
  glUniform3f(glGetUniformLocation(program_, "uLightDirection"), light.x, light.y, light.z);
  glUniform3f(glGetUniformLocation(program_, "uLightColor"), 0.75f, 0.72f, 0.68f);
  glUniform3f(glGetUniformLocation(program_, "uAmbient"), 0.35f, 0.37f, 0.42f);
  Vector3 eye = camera.node().position();
  glUniform3f(glGetUniformLocation(program_, "uCameraPosition"), eye.x, eye.y, eye.z);
  glUniform3f(glGetUniformLocation(program_, "uFogColor"), sky.r, sky.g, sky.b);
  glUniform2f(glGetUniformLocation(program_, "uFogRange"), 0.15f * camera.farClipPlane, 0.6f * camera.farClipPlane);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);

  dynamicUsed_ = 0;
  std::vector<DrawItem> items;
  collect(camera, items);
  // Opaque and cutout surfaces in scene order, then the blended ones from the farthest to the nearest.
  auto firstBlended =
      std::stable_partition(items.begin(), items.end(), [](const DrawItem& i) { return !blended(i.blend); });
  std::stable_sort(firstBlended, items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
  for (const DrawItem& item : items) draw(item);
}

void Renderer::collect(Camera& camera, std::vector<DrawItem>& items) {
  // Texts are laid out once every glyph the camera's texts need is in the atlas: a glyph added later would
  // replace the atlas texture (and might grow it) under the texts laid out before it.
  std::vector<const TextMesh*> texts;
  Vector3 eye = camera.node().position(), forward = camera.node().forward();
  auto depthOf = [&](Vector3 p) { return dot(p - eye, forward); };
  int quality = world_.graphics().qualityLevel();
  world_.forEachLiveComponent([&](Component& c) {
    const Node& node = c.node();
    if (!camera.drawsLayer(node.layer())) return true;
    if (auto* renderer = dynamic_cast<MeshRenderer*>(&c)) {
      if (node.getComponent<TextMesh>() != nullptr) return true;  // the text is its surface
      DrawItem item;
      auto* filter = node.getComponent<MeshFilter>();
      if (filter != nullptr && filter->mesh() != nullptr) {
        item.mesh = &meshes_.mesh(*filter->mesh());
        item.model = nodeMatrix(node);
      } else {
        item.mesh = &meshes_.primitive(renderer->primitive, renderer->axis);
        item.model = primitiveMatrix(*renderer);
      }
      if (const Material* material = renderer->material()) {
        item.color = material->color();
        item.texture = material->mainTexture();
        item.blend = material->blendMode;
        if (item.blend == BlendMode::Cutout) item.cutoff = material->getFloat("_Cutoff");
        item.unlit = material->getFloat("_Unlit") >= 0.5f;
      } else {
        item.color = renderer->color;
      }
      item.viewDepth = depthOf(node.transformPoint(renderer->center));
      items.push_back(item);
    } else if (auto* text = dynamic_cast<TextMesh*>(&c)) {
      GlyphAtlas* atlas = text->text.empty() ? nullptr : glyphs();
      if (atlas == nullptr) return true;
      for (char32_t ch : decodeUtf8(text->text))
        if (ch != U'\n' && ch != U'\r') atlas->glyph(ch);
      texts.push_back(text);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(&c)) {
      if (particles->particles().empty()) return true;
      const Material* material = particles->material.get();
      DrawItem item;
      item.color = particles->startColor * (material != nullptr ? material->color() : Color::white());
      item.mesh = &dynamicMesh(particleQuads(*particles, camera.node().right(), camera.node().up(), Color::white()));
      item.texture = material != nullptr && material->mainTexture() != nullptr ? material->mainTexture()
                     : quality > 0                                            ? softSprite_.get()
                                                                              : nullptr;
      item.blend = material != nullptr ? material->blendMode : BlendMode::Additive;
      if (item.blend == BlendMode::Cutout) item.cutoff = material->getFloat("_Cutoff");
      item.unlit = true;
      item.viewDepth = depthOf(particles->particles().front().position);
      items.push_back(item);
    } else if (auto* projector = dynamic_cast<Projector*>(&c)) {
      if (quality == 0) return true;
      const Material* material = projector->material.get();
      std::optional<VertexData> quad =
          projectedQuad(*projector, world_.physics(), material != nullptr ? material->color() : Color::white());
      if (!quad) return true;
      DrawItem item;
      item.mesh = &dynamicMesh(*quad);
      item.texture = material != nullptr && material->mainTexture() != nullptr ? material->mainTexture()
                                                                               : shadowDisc_.get();
      // A projected picture always blends onto the surface under it.
      item.blend = material != nullptr && material->blendMode == BlendMode::Additive ? BlendMode::Additive
                                                                                     : BlendMode::Transparent;
      item.unlit = true;
      item.viewDepth = depthOf(quad->vertices.front().position);
      items.push_back(item);
    }
    return true;
  });

  for (const TextMesh* text : texts) {
    const Node& node = text->node();
    Color tint = text->color;
    if (auto* surface = node.getComponent<MeshRenderer>(); surface != nullptr && surface->material() != nullptr)
      tint = tint * surface->material()->color();
    VertexData quads = layoutText(*text, *glyphs_, tint);
    if (quads.indices.empty()) continue;
    DrawItem item;
    item.mesh = &dynamicMesh(quads);
    item.model = nodeMatrix(node);
    item.texture = &glyphs_->texture();
    item.blend = BlendMode::Transparent;
    item.unlit = true;
    item.viewDepth = depthOf(node.position());
    items.push_back(item);
  }
}

void Renderer::draw(const DrawItem& item) {
  if (item.mesh->indexCount() == 0) return;  // a run-time mesh not filled yet
  glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, item.model.data());
  glUniform4f(uniforms_.color, item.color.r, item.color.g, item.color.b, item.color.a);
  glUniform1f(uniforms_.cutoff, item.cutoff);
  glUniform1f(uniforms_.unlit, item.unlit ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, textures_.glTexture(item.texture != nullptr ? *item.texture : *white_));
  if (blended(item.blend)) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, item.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  item.mesh->draw();
  ++drawCalls_;
}

const GpuMesh& Renderer::dynamicMesh(const VertexData& data) {
  if (dynamicUsed_ == dynamic_.size()) dynamic_.push_back(std::make_unique<GpuMesh>());
  GpuMesh& mesh = *dynamic_[dynamicUsed_++];
  mesh.upload(data);
  return mesh;
}

const FontFile* Renderer::guiFont() {
  if (!fontTried_) {
    fontTried_ = true;
    std::string wanted = world_.settings().getString(kGuiFontSetting, kDefaultGuiFont);
    std::string problem;
    if (!wanted.empty() && wanted != kDefaultGuiFont) {
      font_ = readFontFile(wanted, problem);
      if (!font_) log::warning("render: the gui.font " + inQuotes(wanted) + " cannot be used (" + problem +
                               "); using the default font");
    }
    if (!font_) font_ = readFontFile(kDefaultGuiFont, problem);
    if (!font_) log::warning("render: no font at " + inQuotes(kDefaultGuiFont) + " (" + problem + "); text is not drawn");
  }
  return font_ ? &*font_ : nullptr;
}

GlyphAtlas* Renderer::glyphs() {
  if (!glyphs_ && guiFont()) glyphs_ = std::make_unique<GlyphAtlas>(*guiFont());
  return glyphs_ && glyphs_->ok() ? glyphs_.get() : nullptr;
}

bool displayAvailable() {
  auto named = [](const char* name) { return std::getenv(name) != nullptr && *std::getenv(name) != '\0'; };
  if (named("SDL_VIDEODRIVER")) {
    std::string driver = std::getenv("SDL_VIDEODRIVER");
    return driver != "offscreen" && driver != "dummy";
  }
  return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

void Renderer::makeCurrent() const {
  if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
}

void Renderer::present() {
  if (ok()) SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> Renderer::readPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
  if (!ok()) return pixels;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> bottomUp(pixels.size());
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::size_t row = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row,
                pixels.data() + static_cast<std::size_t>(y) * row);
  return pixels;
}

}  // namespace airtime
