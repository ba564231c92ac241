/*
 * Fills the shaders' frame block for one camera: its matrix and position first, then sky, fog, sun
 * and ambient light. Sky colours and sun size come from the scene's Environment or a
 * default-constructed one, while the sun's direction and colour, the ambient light and the fog
 * range fall back to values set here.
 */
#include "engine/render/frame_lighting.h"

#include <algorithm>
#include <cmath>

#include "platform/environment.h"
#include "platform/node.h"
#include "platform/render.h"

namespace airtime {
namespace {

std::array<float, 4> row(Color c, float w = 0.0f) { return {c.r, c.g, c.b, w}; }
std::array<float, 4> row(Vector3 v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }

// Without an Environment: a sun high in the south-west, one flat ambient, fog from the far clip plane.
constexpr Vector3 kDefaultTowardsSun{0.35f, 0.85f, -0.4f};
constexpr Color kDefaultSunColor{0.75f, 0.72f, 0.68f};
constexpr Color kDefaultAmbient{0.35f, 0.37f, 0.42f};
constexpr float kSunGlow = 0.35f;
// Game time wraps, so that the water's waves keep their precision in a long session.
constexpr double kTimeWrap = 3600.0;

}  // namespace

FrameLighting frameLighting(const Environment* environment, const Camera& camera, double gameTime) {
  FrameLighting out;
  FrameBlock& b = out.block;
  b.viewProjection = multiply(projectionMatrix(camera), viewMatrix(camera));
  // The wrap is done in double before narrowing to float: 3700 seconds goes out as 100.
  b.cameraPosition = row(camera.node().position(), static_cast<float>(std::fmod(gameTime, kTimeWrap)));

  const Environment defaults;
  const Environment& sky = environment != nullptr ? *environment : defaults;
  out.drawsSky = camera.clearFlags == CameraClearFlags::Skybox;
  // Without a sky the fog takes the background colour, so far surfaces fade into what the picture
  // was cleared to.
  Color fogColor = out.drawsSky ? sky.skyHorizon : camera.backgroundColor;
  out.clearColor = fogColor;
  float sunRadius = std::clamp(sky.sunSize, 0.0f, 45.0f) * kDeg2Rad;
  b.skyZenith = row(sky.skyZenith);
  b.skyHorizon = row(sky.skyHorizon);
  b.skyGround = row(sky.skyGround);
  b.fogColor = row(fogColor, out.drawsSky ? kSunGlow : 0.0f);

  // A far plane of 1000 gives fog from 150 to 600.
  float fogStart = 0.15f * camera.farClipPlane, fogEnd = 0.6f * camera.farClipPlane;
  if (environment != nullptr) {
    b.towardsSun = row(environment->towardsSun().normalized(), std::cos(sunRadius));
    b.sunColor = row(environment->sunColor);
    b.ambientSky = row(environment->ambientSky);
    b.ambientGround = row(environment->ambientGround);
    fogStart = environment->fogStart;
    fogEnd = environment->fogEnd;
  } else {
    b.towardsSun = row(kDefaultTowardsSun.normalized(), std::cos(sunRadius));
    b.sunColor = row(kDefaultSunColor);
    b.ambientSky = row(kDefaultAmbient);
    b.ambientGround = row(kDefaultAmbient);
  }
  // The reciprocal spares the shader a division; 150 to 600 gives 1/450. The floor keeps it finite
  // and positive when the end is not beyond the start.
  b.fogRange = {fogStart, 1.0f / std::max(fogEnd - fogStart, 1e-3f), 0.0f, 0.0f};
  return out;
}

}  // namespace airtime
