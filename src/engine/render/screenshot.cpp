/*
 * Plays a scene headless, then opens a hidden renderer on the same engine's world and draws one
 * frame of the state the play ended in. Each step that fails puts its reason in the result and
 * returns early, so ok is set only at the very end.
 */
#include "engine/render/screenshot.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "platform/node.h"
#include "platform/quaternion.h"
#include "platform/render.h"

namespace airtime {

void useOffscreenVideoWithoutDisplay() {
  auto set = [](const char* name) { return std::getenv(name) != nullptr && *std::getenv(name) != '\0'; };
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

ShotResult takeShot(Engine& engine, const ShotOptions& options, const HeadlessOptions& hooks) {
  ShotResult shot;
  // Scene, seconds and fps come from the shot; of the caller's hooks only these two are passed on.
  HeadlessOptions run{options.scene, options.seconds, options.fps, hooks.afterLoad, hooks.beforeFrame, {}};
  HeadlessResult played = runHeadless(engine, run);
  if (!played.loaded) {
    shot.error = played.error;
    return shot;
  }
  if (options.camera) {
    Camera* main = Camera::main(engine.world());
    if (main == nullptr) {
      shot.error = "the scene has no camera to place";
      return shot;
    }
    // Placed after the play, so nothing that moved the camera during it can undo the pose.
    main->node().setPositionAndRotation(options.camera->position, euler(options.camera->pitch, options.camera->yaw, 0));
  }
  // Must precede the renderer, because SDL reads the variable when its video starts.
  useOffscreenVideoWithoutDisplay();
  Renderer renderer(engine.world(), {options.width, options.height, "Airtime", false, true, options.gles});
  if (!renderer.ok()) {
    shot.error = renderer.error();
    return shot;
  }
  renderer.render();
  shot.width = renderer.width();
  shot.height = renderer.height();
  shot.drawCalls = renderer.drawCalls();
  shot.rgba = renderer.readPixels();
  // If writing fails, the size and pixels stay in the result although ok is false.
  if (!options.pngFile.empty()) {
    shot.error = writePng(options.pngFile, shot.width, shot.height, shot.rgba);
    if (!shot.error.empty()) return shot;
  }
  shot.ok = true;
  return shot;
}

}  // namespace airtime
