// What one camera's picture is lit, fogged and backed by: the scene's Environment, or the renderer's defaults
// without one, as the "Frame" uniform block of the shaders holds it.
#pragma once

#include <array>

#include "engine/render/render_matrix.h"
#include "platform/color.h"
#include "platform/vector.h"

namespace airtime {

class Camera;
class Environment;

// std140 layout of the shaders' "Frame" block: a matrix, then four floats a row.
struct FrameBlock {
  Matrix viewProjection;
  std::array<float, 4> cameraPosition;  // w: game time
  std::array<float, 4> towardsSun;      // w: cosine of the sun disc's radius
  std::array<float, 4> sunColor;
  std::array<float, 4> ambientSky;
  std::array<float, 4> ambientGround;
  std::array<float, 4> skyZenith;
  std::array<float, 4> skyHorizon;
  std::array<float, 4> skyGround;
  std::array<float, 4> fogColor;  // w: the sun's glow in the fog and the sky
  std::array<float, 4> fogRange;  // start, 1 / (end - start)
};

struct FrameLighting {
  FrameBlock block;
  bool drawsSky = false;  // the camera shows the sky behind its surfaces
  Color clearColor;       // what the picture is cleared to before this camera draws
};

// environment: the scene's, or null. gameTime: seconds of game time, which moves the water.
FrameLighting frameLighting(const Environment* environment, const Camera& camera, double gameTime);

}  // namespace airtime
