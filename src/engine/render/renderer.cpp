#include "engine/render/renderer.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/render/primitive_mesh.h"
#include "engine/render/shaders.h"
#include "platform/log.h"
#include "platform/node.h"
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

Matrix modelMatrix(const MeshRenderer& renderer) {
  const Node& node = renderer.node();
  Vector3 size = renderer.size;
  if (renderer.primitive == PrimitiveKind::Plane) size.y = 1.0f;  // flat anyway
  return fromColumns(node.transformVector(Vector3::right() * atLeast(size.x)),
                     node.transformVector(Vector3::up() * atLeast(size.y)),
                     node.transformVector(Vector3::forward() * atLeast(size.z)), node.transformPoint(renderer.center));
}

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
    for (auto& [key, m] : meshes_) {
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
      glDeleteVertexArrays(1, &m.vao);
    }
    if (program_ != 0) glDeleteProgram(program_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::buildProgram(const char* preamble) {
  unsigned vs = compile(GL_VERTEX_SHADER, preamble, shaders::kLitVertex, error_);
  if (vs == 0) return false;
  unsigned fs = compile(GL_FRAGMENT_SHADER, preamble, shaders::kLitFragment, error_);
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
  return true;
}

const Renderer::GpuMesh& Renderer::mesh(PrimitiveKind kind, PrimitiveAxis axis) {
  auto key = std::make_pair(static_cast<int>(kind), static_cast<int>(axis));
  auto found = meshes_.find(key);
  if (found != meshes_.end()) return found->second;
  MeshData data = buildPrimitive(kind, axis);
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(data.indices.size());
  return meshes_.emplace(key, m).first->second;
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
  glViewport(0, 0, width_, height_);
  Camera* camera = Camera::main(world_);
  Color sky = camera != nullptr ? camera->backgroundColor : Color{0.53f, 0.70f, 0.88f, 1.0f};
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera == nullptr) return;
  camera->pixelWidth = width_;
  camera->pixelHeight = height_;

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // shapes are drawn from both sides: scaled and mirrored nodes stay whole
  glUseProgram(program_);
  Matrix viewProjection = multiply(projectionMatrix(*camera), viewMatrix(*camera));
  glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, viewProjection.data());
  Vector3 light = Vector3{0.35f, 0.85f, -0.4f}.normalized();
  glUniform3f(glGetUniformLocation(program_, "uLightDirection"), light.x, light.y, light.z);
  glUniform3f(glGetUniformLocation(program_, "uLightColor"), 0.75f, 0.72f, 0.68f);
  glUniform3f(glGetUniformLocation(program_, "uAmbient"), 0.35f, 0.37f, 0.42f);
  Vector3 eye = camera->node().position();
  glUniform3f(glGetUniformLocation(program_, "uCameraPosition"), eye.x, eye.y, eye.z);
  glUniform3f(glGetUniformLocation(program_, "uFogColor"), sky.r, sky.g, sky.b);
  glUniform2f(glGetUniformLocation(program_, "uFogRange"), 0.15f * camera->farClipPlane, 0.6f * camera->farClipPlane);
  GLint modelAt = glGetUniformLocation(program_, "uModel");
  GLint colorAt = glGetUniformLocation(program_, "uColor");

  world_.forEachLiveComponent([&](Component& c) {
    auto* renderer = dynamic_cast<MeshRenderer*>(&c);
    if (renderer == nullptr) return true;
    const GpuMesh& m = mesh(renderer->primitive, renderer->axis);
    Matrix model = modelMatrix(*renderer);
    glUniformMatrix4fv(modelAt, 1, GL_FALSE, model.data());
    Color k = renderer->color;
    glUniform4f(colorAt, k.r, k.g, k.b, k.a);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    return true;
  });
  glBindVertexArray(0);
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
