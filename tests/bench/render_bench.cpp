// One rendered frame of the Proving Ground at 1280 × 720 with the RWD Car driving, on whatever OpenGL the machine
// has (Mesa's software rasteriser here, through SDL's offscreen driver), glFinish included.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <SDL_opengl.h>

#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "engine/render/renderer.h"
#include "game_components.h"

namespace airtime {
namespace {

void renderedProvingGroundFrame(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine({AIRTIME_ASSET_DIR, "/tmp/airtime-bench-settings.json"});
  registerGameComponents(engine.registry());
  Renderer renderer(engine.world(), {1280, 720, "Airtime bench", false, true, false});
  if (!renderer.ok()) {
    state.SkipWithError(renderer.error().c_str());
    return;
  }
  engine.addSystem(renderer);
  engine.scenes().load("Proving Ground");
  engine.input().setTouchAxis("Accel", 1.0f);
  for (int i = 0; i < 120; ++i) engine.runFrame(1.0 / 60.0);
  for (auto _ : state) {
    engine.runFrame(1.0 / 60.0);
    glFinish();
  }
  state.counters["drawCalls"] = renderer.drawCalls();
  engine.removeSystem(renderer);
}
BENCHMARK(renderedProvingGroundFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace airtime
