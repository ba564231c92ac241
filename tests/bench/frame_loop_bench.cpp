// What one frame of the loop costs with many live components (two fixed steps a frame, every hook used).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/frame_clock.h"
#include "engine/log/log_sinks.h"

namespace airtime {
namespace {

// Times a frame over 100 to 10000 components, and the copying and destroying of a small tree.
// Busy's hooks share value: the physics step raises it, the frame hook moves the node by it, and
// the GUI hook shrinks it slightly.
class Busy : public Component {
 public:
  float value = 0.0f;
  void onPhysicsStep() override { value += world().time().deltaTime(); }
  void onFrame() override { node().setLocalPosition({value, 0, 0}); }
  void onGui() override { value *= 0.999f; }
};

void frameWithComponents(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({"/nonexistent-assets", "/tmp/airtime-bench-settings.json"});
  for (int i = 0; i < state.range(0); ++i) engine.world().createNode("busy").addComponent<Busy>();
  engine.time().setFixedDeltaTime(0.01f);
  // At 50 frames a second each frame lasts 0.02 s, which holds two of the 0.01 s fixed steps.
  VirtualClock clock(50.0);
  for (auto _ : state) engine.runFrame(clock.nextFrameSeconds());
  // Counting components times iterations gives a rate per component, comparable across the three
  // sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

void instantiateTree(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({"/nonexistent-assets", "/tmp/airtime-bench-settings.json"});
  engine.registry().add<Busy>("Busy");
  Node& original = engine.world().createNode("car");
  for (int i = 0; i < 20; ++i) original.addChild("part").addComponent<Busy>();
  for (auto _ : state) {
    Node& copy = engine.world().instantiate(original);
    engine.world().destroy(copy);
    // This frame is inside the timed loop, so its cost counts too.
    engine.runFrame(0.0);
  }
}
BENCHMARK(instantiateTree);

}  // namespace
}  // namespace airtime

