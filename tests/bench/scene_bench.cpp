// A scene with its vehicle driving at full throttle (the Proving Ground unless --scene names others): one frame
// holding exactly one physics step, which is a whole game step with every component, and one frame at 60
// frames a second (about 1.7 physics steps each).
#include <benchmark/benchmark.h>

#include "bench_options.h"
#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "game_components.h"

namespace airtime::bench {

// Out of line so that an instruction count can pick it out (see physics_bench.cpp).
[[gnu::noinline]] void runGameFrame(Engine& engine, double seconds) {
  engine.runFrame(seconds);
  benchmark::ClobberMemory();
}

namespace {

constexpr double kOneStep = 0.01;

void drive(benchmark::State& state, const std::string& scene, double frameSeconds) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({AIRTIME_ASSET_DIR, "/tmp/airtime-bench-settings.json"});
  registerGameComponents(engine.registry());
  if (engine.scenes().isInBuild(scene)) {
    engine.scenes().load(scene);
  } else {
    engine.scenes().loadFile(scene);
  }
  engine.scenes().processRequests();
  if (!engine.scenes().lastError().empty()) {
    state.SkipWithError(engine.scenes().lastError().c_str());
    return;
  }
  engine.input().setTouchAxis("Accel", 1.0f);
  for (int i = 0; i < 180; ++i) engine.runFrame(1.0 / 60.0);  // landed and rolling
  for (auto _ : state) runGameFrame(engine, frameSeconds);
}

}  // namespace

void registerSceneBenchmarks(const Options& options) {
  for (const std::string& scene : options.scenes) {
    withOptions(benchmark::RegisterBenchmark(("gameStep/" + scene).c_str(),
                                             [scene](benchmark::State& s) { drive(s, scene, kOneStep); }),
                options);
    withOptions(benchmark::RegisterBenchmark(("frameAt60/" + scene).c_str(),
                                             [scene](benchmark::State& s) { drive(s, scene, 1.0 / 60.0); }),
                options);
  }
}

}  // namespace airtime::bench
