// The renderer's GL programs: the surface shader in each mix of its features, compiled when first asked for,
// and the sky. Every program reads the "Frame" uniform block from the same binding point. Needs the
// renderer's context current.
#pragma once

#include <map>
#include <string>

namespace airtime {

// Features of the surface shader, or-ed together into a program's key.
enum SurfaceFeature : unsigned {
  kSurfaceTextured = 1u << 0,  // multiplies by the main texture
  kSurfaceLit = 1u << 1,       // sun, hemisphere light and fog; without it the colour is drawn as it is
  kSurfaceCutout = 1u << 2,    // drops fragments below the cutoff
  kSurfaceWater = 1u << 3,     // ripples, reflection and glint (with kSurfaceLit)
};
inline constexpr unsigned kSurfaceFeatureCombinations = 1u << 4;

struct SurfaceProgram {
  unsigned id = 0;
  int model = -1, normalMatrix = -1, uvTransform = -1, boxSize = -1, color = -1, cutoff = -1;
};

struct SkyProgram {
  unsigned id = 0;
  int disc = -1;
};

class ShaderPrograms {
 public:
  // preamble: the version line (and default precision) of the context's shading language.
  explicit ShaderPrograms(const char* preamble) : preamble_(preamble) {}
  ~ShaderPrograms();
  ShaderPrograms(const ShaderPrograms&) = delete;
  ShaderPrograms& operator=(const ShaderPrograms&) = delete;

  // Null when the program does not build; error() says why.
  const SurfaceProgram* surface(unsigned features);
  const SkyProgram* sky();
  const std::string& error() const { return error_; }

 private:
  unsigned build(const std::string& defines, const char* vertex, const char* fragment);

  const char* preamble_;
  std::map<unsigned, SurfaceProgram> surfaces_;
  SkyProgram sky_;
  bool skyTried_ = false;
  std::string error_;
};

}  // namespace airtime
