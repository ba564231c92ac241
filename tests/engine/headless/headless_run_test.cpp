// Headless runs on the virtual clock: repeatable to the bit, and sensitive to what they run.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/headless_run.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Moves its node on a path that depends on frame time, physics steps, delayed calls and a routine, so that
// a run's final state changes if any of those is not repeatable.
class Wanderer : public Component {
 public:
  float speed = 1.0f;
  int bumps = 0;
  void visitFields(FieldVisitor& f) override {
    field(f, "speed", speed);
    field(f, "bumps", bumps);
  }
  void onStart() override {
    world().invokeRepeating(*this, "Bump", [this] { ++bumps; }, 0.3, 0.7);
    world().startRoutine(*this, turnEverySecond());
  }
  void onPhysicsStep() override {
    node().setPosition(node().position() + node().forward() * (speed * world().time().deltaTime()));
  }
  void onFrame() override {
    float t = static_cast<float>(world().time().time());
    node().setLocalScale(Vector3::one() * (1.0f + 0.1f * std::sin(t)));
  }
  void onGui() override { world().time().setFixedDeltaTime(0.01f * world().time().timeScale()); }

 private:
  Routine turnEverySecond() {
    for (;;) {
      co_await waitForSeconds(1.0);
      node().setRotation(node().rotation() * euler(0, 37, 0));
    }
  }
};

class HeadlessRun : public EngineTest {
 protected:
  void SetUp() override {
    writeAsset("scenes/walk.json", R"({"scene": "Walk", "nodes": [
      {"name": "A", "components": [{"type": "Wanderer", "speed": 2.5}]},
      {"name": "B", "position": [5, 0, 0], "components": [{"type": "Wanderer"}]}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Walk", "file": "scenes/walk.json"}]})");
  }

  HeadlessResult runOnce(double seconds, double fps) {
    engine_.reset();
    engine().registry().add<Wanderer>("Wanderer");
    HeadlessResult result = runHeadless(engine(), {"Walk", seconds, fps, {}, {}, {}});
    finalHash = stateHash(engine().scene());
    return result;
  }
  std::uint64_t finalHash = 0;  // of the last run's final state
};

TEST_F(HeadlessRun, SameRunGivesTheSameFinalState) {
  HeadlessResult first = runOnce(6.0, 60.0);
  std::uint64_t firstHash = finalHash;
  HeadlessResult second = runOnce(6.0, 60.0);
  ASSERT_TRUE(first.loaded) << first.error;
  EXPECT_EQ(first.frames, 360);
  EXPECT_EQ(first.fixedSteps, 600);
  EXPECT_EQ(first.nodes, 2u);
  EXPECT_EQ(first.sceneName, "Walk");
  EXPECT_TRUE(second.loaded);
  EXPECT_EQ(firstHash, finalHash);
}

TEST_F(HeadlessRun, DifferentRunsGiveDifferentStates) {
  runOnce(6.0, 60.0);
  std::uint64_t base = finalHash;
  runOnce(6.0, 30.0);
  EXPECT_NE(finalHash, base);  // frame-time-driven scale differs
  runOnce(5.0, 60.0);
  EXPECT_NE(finalHash, base);
}

TEST_F(HeadlessRun, SceneMayBeAFilePathOutsideTheBuild) {
  engine().registry().add<Wanderer>("Wanderer");
  HeadlessResult r = runHeadless(engine(), {(assets_.path() / "scenes/walk.json").string(), 1.0, 60.0, {}, {}, {}});
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.sceneName, "Walk");
}

TEST_F(HeadlessRun, UnknownSceneIsAnError) {
  HeadlessResult r = runHeadless(engine(), {"Nowhere", 1.0, 60.0, {}, {}, {}});
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.error, "no scene named \"Nowhere\" in the build and no such file");
}

}  // namespace
}  // namespace airtime
