// One frame of a scene, drawn after it has played headless for a while, as pixels and as a PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless_run.h"
#include "platform/vector.h"

namespace airtime {

class Engine;

// A pose for the scene's main camera: its position, degrees about up (0 = +z) and degrees down from level.
struct ShotCamera {
  Vector3 position;
  float yaw = 0.0f;
  float pitch = 0.0f;
};

struct ShotOptions {
  std::string scene;  // a build-list name or a scene file path
  double seconds = 0.0;
  double fps = 60.0;
  int width = 1280;
  int height = 720;
  std::string pngFile;  // empty: keep the pixels only
  bool gles = false;    // draw with OpenGL ES 3.0 and GLSL ES 3.00
  std::optional<ShotCamera> camera = std::nullopt;  // moves the main camera there once the play is over
};

struct ShotResult {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  int drawCalls = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

// With no display named (DISPLAY, WAYLAND_DISPLAY) and no video driver chosen, picks SDL's offscreen driver.
void useOffscreenVideoWithoutDisplay();

// Plays the scene on the virtual clock for `seconds`, then draws one frame from its cameras; fails without a
// main camera to place when a camera pose is given. The play runs the afterLoad and beforeFrame hooks of
// `hooks`, as a headless run does (its scene, seconds and fps are the shot's).
ShotResult takeShot(Engine& engine, const ShotOptions& options, const HeadlessOptions& hooks = {});

}  // namespace airtime
