// The Proving Ground with the RWD Car driving at full throttle: the cost of one frame at 60 frames a second
// (about 1.7 physics steps each) and of one frame holding exactly one physics step.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "game_components.h"

namespace airtime {
namespace {

void drivingOnTheProvingGround(benchmark::State& state, double frameSeconds) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({AIRTIME_ASSET_DIR, "/tmp/airtime-bench-settings.json"});
  registerGameComponents(engine.registry());
  engine.scenes().load("Proving Ground");
  engine.input().setTouchAxis("Accel", 1.0f);
  for (int i = 0; i < 180; ++i) engine.runFrame(1.0 / 60.0);  // landed and rolling
  for (auto _ : state) engine.runFrame(frameSeconds);
}

void provingGroundFrameAt60(benchmark::State& state) { drivingOnTheProvingGround(state, 1.0 / 60.0); }
void provingGroundOnePhysicsStep(benchmark::State& state) { drivingOnTheProvingGround(state, 0.01); }
BENCHMARK(provingGroundFrameAt60);
BENCHMARK(provingGroundOnePhysicsStep);

}  // namespace
}  // namespace airtime
