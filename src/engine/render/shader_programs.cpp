/*
 * Builds GL programs on demand from shared shader sources, putting the preamble, the feature
 * defines and the Frame block before each stage. Results are kept for the object's life, failures
 * included, so a broken shader costs one attempt and not one per frame. The last failure's log
 * stays in error_.
 */
#include "engine/render/shader_programs.h"

#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/render/shaders.h"

namespace airtime {
namespace {

// Returns the shader's name, or 0 with the log in error; GL never names a shader 0.
unsigned compile(GLenum type, const std::string& source, std::string& error) {
  unsigned shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Turns the key's bits into lines for the shaders' #ifdefs: 3 (1 | 2) gives TEXTURED and LIT.
std::string definesOf(unsigned features) {
  std::string defines;
  if (features & kSurfaceTextured) defines += "#define TEXTURED\n";
  if (features & kSurfaceLit) defines += "#define LIT\n";
  if (features & kSurfaceCutout) defines += "#define CUTOUT\n";
  if (features & kSurfaceWater) defines += "#define WATER\n";
  return defines;
}

}  // namespace

ShaderPrograms::~ShaderPrograms() {
  for (auto& [features, program] : surfaces_)
    if (program.id != 0) glDeleteProgram(program.id);
  if (sky_.id != 0) glDeleteProgram(sky_.id);
}

unsigned ShaderPrograms::build(const std::string& defines, const char* vertex, const char* fragment) {
  // The order matters: GLSL wants the version line first, and the defines must precede the code
  // that tests them.
  std::string head = std::string(preamble_) + defines + shaders::kFrameBlock;
  unsigned vs = compile(GL_VERTEX_SHADER, head + vertex, error_);
  if (vs == 0) return 0;
  unsigned fs = compile(GL_FRAGMENT_SHADER, head + fragment, error_);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error_ = std::string("shaders do not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  unsigned block = glGetUniformBlockIndex(program, "Frame");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, shaders::kFrameBlockBinding);
  return program;
}

const SurfaceProgram* ShaderPrograms::surface(unsigned features) {
  // A new entry starts with id 0 and keeps it if the build fails, so later calls return null
  // without compiling again. Map nodes don't move, so returned pointers stay valid as other mixes
  // are added.
  auto [it, added] = surfaces_.try_emplace(features);
  SurfaceProgram& p = it->second;
  if (added) {
    p.id = build(definesOf(features), shaders::kSurfaceVertex, shaders::kSurfaceFragment);
    if (p.id != 0) {
      // A uniform this mix doesn't use gets location -1, which glUniform calls ignore.
      p.model = glGetUniformLocation(p.id, "uModel");
      p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
      p.uvTransform = glGetUniformLocation(p.id, "uUvTransform");
      p.boxSize = glGetUniformLocation(p.id, "uBoxSize");
      p.color = glGetUniformLocation(p.id, "uColor");
      p.cutoff = glGetUniformLocation(p.id, "uCutoff");
      // glUniform1i acts on the program in use. This one stays bound afterwards, so a first
      // request changes the caller's current program.
      glUseProgram(p.id);
      glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    }
  }
  return p.id != 0 ? &p : nullptr;
}

const SkyProgram* ShaderPrograms::sky() {
  if (!skyTried_) {
    // Set before building, so a failed sky isn't tried again.
    skyTried_ = true;
    sky_.id = build("", shaders::kSkyVertex, shaders::kSkyFragment);
    if (sky_.id != 0) sky_.disc = glGetUniformLocation(sky_.id, "uDisc");
  }
  return sky_.id != 0 ? &sky_ : nullptr;
}

}  // namespace airtime
