#include "engine/render/renderer.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/gui/gui_state.h"
#include "engine/log/printable.h"
#include "engine/render/effect_quads.h"
#include "engine/render/frame_lighting.h"
#include "engine/render/graphics_state.h"
#include "engine/render/shaders.h"
#include "engine/render/sky_mesh.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/text_layout.h"
#include "platform/environment.h"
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

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool blended(BlendMode mode) { return mode == BlendMode::Transparent || mode == BlendMode::Additive; }

// The box (-0.5..0.5 scaled to localMin..localMax) as `model` places it, as a world-aligned box: its middle
// and its reach along each axis.
struct WorldBox {
  Vector3 middle;
  Vector3 reach;
};

WorldBox worldBox(const Matrix& model, Vector3 localMin, Vector3 localMax) {
  Vector3 middle = transformPoint(model, (localMin + localMax) * 0.5f);
  Vector3 half = (localMax - localMin) * 0.5f;
  Vector3 reach{std::fabs(model[0] * half.x) + std::fabs(model[4] * half.y) + std::fabs(model[8] * half.z),
                std::fabs(model[1] * half.x) + std::fabs(model[5] * half.y) + std::fabs(model[9] * half.z),
                std::fabs(model[2] * half.x) + std::fabs(model[6] * half.y) + std::fabs(model[10] * half.z)};
  return {middle, reach};
}

// How far the eye is from the nearest point of the box: opaque surfaces are drawn nearest first, so that the
// depth test spares the shading of what they hide.
float distanceToBox(const WorldBox& box, Vector3 eye) {
  Vector3 outside{std::max(std::fabs(eye.x - box.middle.x) - box.reach.x, 0.0f),
                  std::max(std::fabs(eye.y - box.middle.y) - box.reach.y, 0.0f),
                  std::max(std::fabs(eye.z - box.middle.z) - box.reach.z, 0.0f)};
  return outside.magnitude();
}

// The six planes of a camera's view volume, from its view-projection matrix (column-major): a point p is
// inside when a·p.x + b·p.y + c·p.z + d >= 0 for each.
struct ViewVolume {
  std::array<std::array<float, 4>, 6> planes;

  explicit ViewVolume(const Matrix& m) {
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        float sign = side == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k) planes[axis * 2 + side][k] = m[k * 4 + 3] + sign * m[k * 4 + axis];
      }
  }
  // False only for a box wholly outside one plane: the GPU would clip all of it.
  bool mayShow(const WorldBox& box) const {
    for (const auto& p : planes) {
      float centre = p[0] * box.middle.x + p[1] * box.middle.y + p[2] * box.middle.z + p[3];
      float spread = std::fabs(p[0]) * box.reach.x + std::fabs(p[1]) * box.reach.y + std::fabs(p[2]) * box.reach.z;
      if (centre + spread < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace

struct Renderer::DrawItem {
  const GpuMesh* mesh = nullptr;
  Matrix model = kIdentityMatrix;
  Color color = Color::white();
  const Texture* texture = nullptr;  // null: not sampled
  BlendMode blend = BlendMode::Opaque;
  float cutoff = 0.0f;
  bool unlit = false;
  bool water = false;
  Vector2 uvScale{1.0f, 1.0f};
  Vector2 uvOffset;
  Vector3 boxSize;  // a primitive's size (its uv are metres along its faces); zero for meshes
  bool mirrored = false;  // the model turns its faces' winding round
  // Blended items: depth of their middle, drawn farthest first. Opaque ones: distance to their box, nearest first.
  float order = 0.0f;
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
  if (!buildPrograms(options.gles ? shaders::kEsPreamble : shaders::kDesktopPreamble)) return;
  log::info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Renderer::~Renderer() {
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, context_);
    meshes_.clear();
    staticBatches_.clear();
    textures_.clear();
    dynamic_.clear();
    programs_.reset();
    if (frameBuffer_ != 0) glDeleteBuffers(1, &frameBuffer_);
    skyDome_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::buildPrograms(const char* preamble) {
  auto programs = std::make_unique<ShaderPrograms>(preamble);
  // The plainest lit surface and the sky are built at once: a context that cannot build them cannot draw.
  if (programs->surface(kSurfaceLit) == nullptr || programs->sky() == nullptr) {
    error_ = programs->error();
    return false;
  }
  programs_ = std::move(programs);
  glGenBuffers(1, &frameBuffer_);
  glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, shaders::kFrameBlockBinding, frameBuffer_);
  return true;
}

void Renderer::resize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Renderer::render() {
  drawCalls_ = 0;
  triangles_ = 0;
  if (!ok()) return;
  SDL_GL_MakeCurrent(window_, context_);
  // The window's events go to the input source; the size is read here instead.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w > 0 && h > 0 && (w != width_ || h != height_)) resize(w, h);
  if (auto* graphics = dynamic_cast<GraphicsState*>(&world_.graphics())) graphics->setScreenSize(width_, height_);
  quality_ = world_.graphics().qualityLevel();

  std::vector<Camera*> cameras;
  for (Camera* camera : world_.liveComponents<Camera>()) cameras.push_back(camera);
  environment_ = world_.findFirstActive<Environment>();
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (!softSprite_) {
    softSprite_ = makeSoftSprite(64);
    shadowDisc_ = makeShadowDisc(64);
  }

  // Colour and depth are cleared once, to what the first camera puts behind its picture; later cameras clear
  // only what they need.
  glViewport(0, 0, width_, height_);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  Color clear{0.53f, 0.70f, 0.88f, 1.0f};  // under a first camera that keeps what is there
  if (!cameras.empty() && cameras.front()->clearFlags != CameraClearFlags::Depth)
    clear = frameLighting(environment_, *cameras.front(), 0.0).clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  staticBatches_.update(world_);
  currentProgram_ = 0;
  for (std::size_t i = 0; i < cameras.size(); ++i) drawCamera(*cameras[i], i == 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  meshes_.prune();
  textures_.prune();
}

void Renderer::drawCamera(Camera& camera, bool first) {
  camera.pixelWidth = width_;
  camera.pixelHeight = height_;
  FrameLighting lighting = frameLighting(environment_, camera, world_.time().time());
  // An orthographic view looks along one direction only: its sky is the horizon's colour, as at quality 0.
  bool sky = lighting.drawsSky && quality_ > 0 && !camera.orthographic;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  if (!first) {
    bool colour = camera.clearFlags == CameraClearFlags::SolidColor || (lighting.drawsSky && !sky);
    glClearColor(lighting.clearColor.r, lighting.clearColor.g, lighting.clearColor.b, 1.0f);
    glClear(colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
  }
  // The picture stays opaque whatever is blended into it (screenshots keep their alpha channel).
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // A perspective view draws the front faces of opaque surfaces only, so the rasteriser skips the far side of
  // every closed shape and the back slopes of hills (a fifth of a frame on a hilly level). Front faces are
  // clockwise on the screen, as meshes are made. Cutout and blended surfaces (cut-out cards, water, skid marks,
  // text) and orthographic views (the HUD) show both sides.
  oneSided_ = !camera.orthographic;
  glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &lighting.block);
  glActiveTexture(GL_TEXTURE0);

  dynamicUsed_ = 0;
  std::vector<DrawItem> items;
  // Lit surfaces wholly beyond the fog's end would be drawn in the fog's colour alone, which is the sky's
  // colour at the horizon: a perspective view leaves them out.
  float fogEnd = lighting.block.fogRange[0] + 1.0f / lighting.block.fogRange[1];
  collect(camera, camera.orthographic ? std::numeric_limits<float>::infinity() : fogEnd, items);
  // Opaque and cutout surfaces nearest first, then the blended ones from the farthest to the nearest.
  auto firstBlended =
      std::stable_partition(items.begin(), items.end(), [](const DrawItem& i) { return !blended(i.blend); });
  std::stable_sort(items.begin(), firstBlended, [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
  std::stable_sort(firstBlended, items.end(), [](const DrawItem& a, const DrawItem& b) { return a.order > b.order; });
  for (auto it = items.begin(); it != firstBlended; ++it) draw(*it);
  if (sky) drawSky(lighting);
  for (auto it = firstBlended; it != items.end(); ++it) draw(*it);
}

void Renderer::drawSky(const FrameLighting& lighting) {
  const SkyProgram* program = programs_->sky();
  glUseProgram(program->id);
  currentProgram_ = program->id;
  glDisable(GL_CULL_FACE);  // seen from inside
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);  // the far plane, where nothing was drawn
  if (!skyDome_) {
    skyDome_ = std::make_unique<GpuMesh>();
    skyDome_->upload(skyDome());
  }
  glUniform1f(program->disc, 0.0f);
  glDisable(GL_BLEND);
  skyDome_->draw();
  triangles_ += skyDome_->indexCount() / 3;
  const auto& sun = lighting.block.towardsSun;
  glUniform1f(program->disc, 1.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const GpuMesh& disc = dynamicMesh(sunDisc({sun[0], sun[1], sun[2]}, std::acos(std::clamp(sun[3], -1.0f, 1.0f)) * kRad2Deg));
  disc.draw();
  triangles_ += disc.indexCount() / 3;
  glDepthFunc(GL_LESS);
  drawCalls_ += 2;
}

void Renderer::surfaceOf(const Material* material, Color ownColor, DrawItem& item) {
  if (material != nullptr) {
    item.color = material->color();
    item.texture = material->mainTexture();
    item.blend = material->blendMode;
    if (item.blend == BlendMode::Cutout) item.cutoff = material->getFloat("_Cutoff");
    item.unlit = material->getFloat("_Unlit") >= 0.5f;
    item.water = material->shader == MaterialShader::Water;
    item.uvScale = material->textureScale;
    item.uvOffset = material->textureOffset;
  } else {
    item.color = ownColor;
  }
  if (quality_ == 0 && item.texture != nullptr && item.blend == BlendMode::Opaque) {
    item.color = item.color * textures_.averageColor(*item.texture);
    item.texture = nullptr;
  }
}

void Renderer::collect(Camera& camera, float fogEnd, std::vector<DrawItem>& items) {
  Vector3 eye = camera.node().position(), forward = camera.node().forward();
  auto depthOf = [&](Vector3 p) { return dot(p - eye, forward); };
  ViewVolume volume(multiply(projectionMatrix(camera), viewMatrix(camera)));

  auto nearestDepth = [&](const WorldBox& box) {
    return depthOf(box.middle) - (std::fabs(forward.x) * box.reach.x + std::fabs(forward.y) * box.reach.y +
                                  std::fabs(forward.z) * box.reach.z);
  };
  auto hidden = [&](const DrawItem& item, const WorldBox& box) {
    return !volume.mayShow(box) || (!item.unlit && nearestDepth(box) > fogEnd);
  };

  staticBatches_.forEachBatch([&](const StaticBatches::Batch& batch) {
    if (!camera.drawsLayer(batch.layer)) return;
    WorldBox box{(batch.min + batch.max) * 0.5f, (batch.max - batch.min) * 0.5f};
    DrawItem item;
    item.mesh = &batch.mesh;
    surfaceOf(batch.material, Color::white(), item);
    if (hidden(item, box)) return;
    item.order = distanceToBox(box, eye);
    items.push_back(item);
  });

  for (MeshRenderer* renderer : staticBatches_.loose()) {
    const Node& node = renderer->node();
    if (!camera.drawsLayer(node.layer())) continue;
    if (node.getComponent<TextMesh>() != nullptr) continue;  // the text is its surface
    DrawItem item;
    Vector3 localMin{-0.5f, -0.5f, -0.5f}, localMax{0.5f, 0.5f, 0.5f};
    auto* filter = node.getComponent<MeshFilter>();
    if (filter != nullptr && filter->mesh() != nullptr) {
      item.mesh = &meshes_.mesh(*filter->mesh());
      item.model = nodeMatrix(node);
      localMin = filter->mesh()->bounds().min;
      localMax = filter->mesh()->bounds().max;
    } else {
      item.mesh = &meshes_.primitive(renderer->primitive, renderer->axis);
      item.model = primitiveMatrix(*renderer);
      // The box's edges in world metres, the node's scale included, so a stretched tile keeps its texture's size.
      const Matrix& m = item.model;
      item.boxSize = {Vector3{m[0], m[1], m[2]}.magnitude(), Vector3{m[4], m[5], m[6]}.magnitude(),
                      Vector3{m[8], m[9], m[10]}.magnitude()};
    }
    surfaceOf(renderer->material(), renderer->color, item);
    item.mirrored = mirrors(item.model);
    WorldBox box = worldBox(item.model, localMin, localMax);
    if (hidden(item, box)) continue;
    item.order = blended(item.blend) ? depthOf(node.transformPoint(renderer->center)) : distanceToBox(box, eye);
    items.push_back(item);
  }

  // Texts are laid out once every glyph the camera's texts need is in the atlas: a glyph added later would
  // replace the atlas texture (and might grow it) under the texts laid out before it.
  std::vector<const TextMesh*> texts;
  for (TextMesh* text : world_.liveComponents<TextMesh>()) {
    if (!camera.drawsLayer(text->node().layer())) continue;
    GlyphAtlas* atlas = text->text.empty() ? nullptr : glyphs();
    if (atlas == nullptr) continue;
    for (char32_t ch : decodeUtf8(text->text))
      if (ch != U'\n' && ch != U'\r') atlas->glyph(ch);
    texts.push_back(text);
  }

  for (ParticleSystem* particles : world_.liveComponents<ParticleSystem>()) {
    if (!camera.drawsLayer(particles->node().layer()) || particles->particles().empty()) continue;
    const Material* material = particles->material.get();
    DrawItem item;
    item.color = particles->startColor * (material != nullptr ? material->color() : Color::white());
    item.mesh = &dynamicMesh(particleQuads(*particles, camera.node().right(), camera.node().up(), Color::white()));
    item.texture = material != nullptr && material->mainTexture() != nullptr ? material->mainTexture()
                   : quality_ > 0                                           ? softSprite_.get()
                                                                            : nullptr;
    item.blend = material != nullptr ? material->blendMode : BlendMode::Additive;
    if (item.blend == BlendMode::Cutout) item.cutoff = material->getFloat("_Cutoff");
    item.unlit = true;
    item.order = depthOf(particles->particles().front().position);
    items.push_back(item);
  }

  if (quality_ > 0) {
    for (Projector* projector : world_.liveComponents<Projector>()) {
      if (!camera.drawsLayer(projector->node().layer())) continue;
      const Material* material = projector->material.get();
      std::optional<VertexData> quad =
          projectedQuad(*projector, world_.physics(), material != nullptr ? material->color() : Color::white());
      if (!quad) continue;
      DrawItem item;
      item.mesh = &dynamicMesh(*quad);
      item.texture = material != nullptr && material->mainTexture() != nullptr ? material->mainTexture()
                                                                               : shadowDisc_.get();
      // A projected picture always blends onto the surface under it.
      item.blend = material != nullptr && material->blendMode == BlendMode::Additive ? BlendMode::Additive
                                                                                     : BlendMode::Transparent;
      item.unlit = true;
      item.order = depthOf(quad->vertices.front().position);
      items.push_back(item);
    }
  }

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
    item.order = depthOf(node.position());
    items.push_back(item);
  }
}

void Renderer::draw(const DrawItem& item) {
  if (item.mesh->indexCount() == 0) return;  // a run-time mesh not filled yet
  unsigned features = (item.texture != nullptr ? kSurfaceTextured : 0u) | (item.unlit ? 0u : kSurfaceLit) |
                      (item.blend == BlendMode::Cutout ? kSurfaceCutout : 0u) |
                      (item.water && !item.unlit && quality_ > 0 ? kSurfaceWater : 0u);
  const SurfaceProgram* program = programs_->surface(features);
  if (program == nullptr) {
    if (!programWarned_) log::error("render: " + programs_->error());
    programWarned_ = true;
    return;
  }
  if (program->id != currentProgram_) {
    glUseProgram(program->id);
    currentProgram_ = program->id;
  }
  glUniformMatrix4fv(program->model, 1, GL_FALSE, item.model.data());
  glUniform4f(program->color, item.color.r, item.color.g, item.color.b, item.color.a);
  if (features & kSurfaceLit) glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, normalMatrix(item.model).data());
  if (features & kSurfaceCutout) glUniform1f(program->cutoff, item.cutoff);
  if (features & kSurfaceTextured) {
    glUniform4f(program->uvTransform, item.uvScale.x, item.uvScale.y, item.uvOffset.x, item.uvOffset.y);
    glUniform3f(program->boxSize, item.boxSize.x, item.boxSize.y, item.boxSize.z);
    glBindTexture(GL_TEXTURE_2D, textures_.glTexture(*item.texture));
  }
  if (oneSided_ && item.blend == BlendMode::Opaque) {
    glEnable(GL_CULL_FACE);
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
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
  triangles_ += item.mesh->indexCount() / 3;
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
