// One rendered frame of each --scene (the Proving Ground unless others are named) at 1280 × 720 with the RWD Car driving,
// on whatever OpenGL the machine has (Mesa's software rasteriser here, through SDL's offscreen driver),
// glFinish included, at quality levels 0, 1 and 5; and the same with the effects a level adds on top: a
// Chinese text mesh, a particle emitter at its limit and a blob shadow. LP_NUM_THREADS=1 gives one core's time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <SDL_opengl.h>

#include "bench_options.h"
#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "engine/render/renderer.h"
#include "game_components.h"
#include "platform/particles.h"
#include "platform/projector.h"
#include "platform/quaternion.h"
#include "platform/text_mesh.h"
#include "platform/world.h"

namespace airtime {
namespace {

void addEffects(World& world) {
  Node* car = world.findByName("RWD Car");
  Vector3 at = car != nullptr ? car->position() : Vector3{0, 0, 0};
  Node& text = world.createNode("Stunt Text");
  text.setPosition(at + Vector3{0, 3, 0});
  auto& label = text.addComponent<TextMesh>();
  label.text = "跳跃： 12";
  label.anchor = TextAnchor::MiddleCenter;
  Node& flames = world.createNode("Flames");
  flames.setPosition(at);
  auto& emitter = flames.addComponent<ParticleSystem>();
  emitter.emissionRate = static_cast<float>(emitter.maxParticles) / emitter.startLifetime;  // stays full
  emitter.emit(emitter.maxParticles);
  emitter.play();
  Node& shadow = world.createNode("Shadow");
  shadow.setPositionAndRotation(at + Vector3{0, 2, 0}, look(Vector3::down(), Vector3::forward()));
  shadow.addComponent<Projector>().orthographicSize = 2;
}

void renderedFrame(benchmark::State& state, const std::string& scene) {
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
  engine.graphics().setQualityLevel(static_cast<int>(state.range(1)));
  if (engine.scenes().isInBuild(scene)) {
    engine.scenes().load(scene);
  } else {
    engine.scenes().loadFile(scene);
  }
  engine.input().setTouchAxis("Accel", 1.0f);
  for (int i = 0; i < 120; ++i) engine.runFrame(1.0 / 60.0);
  if (state.range(0) != 0) addEffects(engine.world());
  // The warm-up frames are still queued in the rasteriser until something waits for them; without this the
  // first timed frame would pay for them all.
  glFinish();
  for (auto _ : state) {
    engine.runFrame(1.0 / 60.0);
    glFinish();
  }
  state.counters["drawCalls"] = renderer.drawCalls();
  state.counters["triangles"] = renderer.triangles();
  engine.removeSystem(renderer);
}

}  // namespace

namespace bench {

// renderedFrame/SCENE/effects:E/quality:Q for each --scene: 0 the scene as it is, 1 with the effects added;
// quality levels 0, 1 and the highest.
void registerRenderBenchmarks(const Options& options) {
  for (const std::string& scene : options.scenes)
    withOptions(benchmark::RegisterBenchmark(("renderedFrame/" + scene).c_str(),
                                             [scene](benchmark::State& s) { renderedFrame(s, scene); }),
                options)
        ->ArgsProduct({{0, 1}, {0, 1, kQualityLevels - 1}})
        ->ArgNames({"effects", "quality"})
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
}  // namespace airtime
