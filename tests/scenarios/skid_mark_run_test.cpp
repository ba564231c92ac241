// Long runs of the Proving Ground with the RWD Car's wheels laying skid marks on a fixed pattern: the number
// of marks alive and the vertices they hold stay bounded, because finished marks fade out and go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/engine.h"
#include "engine/headless/headless_run.h"
#include "game_components.h"
#include "input/control_script.h"
#include "platform/mesh.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "support/files.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/tire_mark_script.h"

namespace airtime {
namespace {

// Stands in for the wheel's own slide detection: slides `onSeconds` out of every `onSeconds + offSeconds`
// while grounded, then ends the wheel's physics step with its mark as the wheel does.
class SkidPattern : public Component {
 public:
  CarWheelScript* wheel = nullptr;
  float onSeconds = 3.0f;
  float offSeconds = 1.0f;
  int* marksLaid = nullptr;

  int executionOrder() const override { return execution_order::kWheel + 1; }
  void onPhysicsStep() override {
    elapsed_ += world().time().deltaTime();
    wheel->fixedDelta = ControlScript::shared.fixedDelta;
    wheel->skidTimer = std::max(0.0f, wheel->skidTimer - wheel->fixedDelta);
    WheelHit hit;
    bool grounded = wheel->wheelCol->getGroundHit(hit);
    wheel->slip = 0.3f;
    wheel->skidding = grounded && std::fmod(elapsed_, onSeconds + offSeconds) < onSeconds;
    wheel->updateSkidMark(hit);
    if (wheel->curMark && wheel->curMark != lastMark_) {
      ++*marksLaid;
      lastMark_ = wheel->curMark;
    }
  }

 private:
  float elapsed_ = 0.0f;
  Ref<Node> lastMark_;
};

struct MarkCensus {
  int marks = 0;
  std::size_t vertices = 0;
};

MarkCensus census(World& world) {
  MarkCensus c;
  world.forEachLiveComponent([&c](Component& component) {
    if (!dynamic_cast<TireMarkScript*>(&component)) return true;
    ++c.marks;
    if (auto* filter = component.node().getComponent<MeshFilter>(); filter && filter->mesh())
      c.vertices += filter->mesh()->vertices().size();
    return true;
  });
  return c;
}

// The Proving Ground with the RWD Car, its wheels sliding on a pattern; `everySecond` looks on from 1 s on.
struct SlidingRun {
  int quality = 10;
  float on = 3.0f, off = 1.0f;
  double seconds = 10.0;
  const Vector3* spawn = nullptr;
  std::function<void(World&)> everySecond;
  int marksLaid = 0;
};

void play(SlidingRun& run) {
  TempDir data;
  Engine engine(EngineOptions{AIRTIME_ASSET_DIR, data.path() / "settings.json"});
  registerGameComponents(engine.registry());
  bool patternAdded = false;
  double nextLook = 1.0;

  HeadlessOptions options;
  options.scene = "Proving Ground";
  options.seconds = run.seconds;
  options.afterLoad = [&]() -> std::string {
    auto* hub = engine.world().findFirstActive<ControlScript>();
    if (!hub) return "no control hub";
    hub->tireMarkQualitySet = run.quality;
    if (run.spawn) hub->spawnPointSet = *run.spawn;
    return {};
  };
  options.afterFrame = [&] {
    World& world = engine.world();
    if (!patternAdded) {
      auto* hub = world.findFirstActive<ControlScript>();
      if (!hub || !hub->newVehicle) return;
      std::vector<CarWheelColScript*> roles;
      hub->newVehicle->getComponentsInChildren(roles);
      for (CarWheelColScript* r : roles) {
        auto* visual = r->visualWheel->getComponent<CarWheelScript>();
        visual->wheelCol = r->node().getComponent<WheelCollider>();
        visual->wheelScript = r;
        auto& pattern = visual->node().addComponent<SkidPattern>();
        pattern.wheel = visual;
        pattern.onSeconds = run.on;
        pattern.offSeconds = run.off;
        pattern.marksLaid = &run.marksLaid;
      }
      patternAdded = !roles.empty();
    }
    if (world.time().time() >= nextLook) {
      nextLook += 1.0;
      if (run.everySecond) run.everySecond(world);
    }
  };
  HeadlessResult result = runHeadless(engine, options);
  ASSERT_TRUE(result.loaded) << result.error;
}

TEST(SkidMarkRuns, MarksAndTheirVerticesStayBoundedOverMinutesOfSliding) {
  struct {
    const char* what;
    int quality;
    float on, off;
    double seconds;
    int maxMarks;            // per wheel: the one drawn and the finished ones still within 10 s + their fade
    std::size_t maxVertices;
  } cases[] = {
      // 3 s marks of 31 pairs; each lives about 13.3 s from its start, so at most 4 a wheel.
      {"slides of 3 s every 4 s", 10, 3.0f, 1.0f, 120.0, 4 * 4, 4 * 4 * 62},
      // One segment a step: a mark is full at 1,002 pairs after 10 s, and at most 3 a wheel are alive.
      {"one endless slide at a segment a step", 0, 1000.0f, 0.0f, 60.0, 4 * 3, 4 * 3 * 2004},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MarkCensus most, last;
    SlidingRun run;
    run.quality = c.quality;
    run.on = c.on;
    run.off = c.off;
    run.seconds = c.seconds;
    run.everySecond = [&](World& world) {
      last = census(world);
      most.marks = std::max(most.marks, last.marks);
      most.vertices = std::max(most.vertices, last.vertices);
    };
    play(run);
    std::printf("%s: %d marks laid in %.0f s; at most %d alive holding %zu vertices; %d alive at the end\n", c.what,
                run.marksLaid, c.seconds, most.marks, most.vertices, last.marks);
    EXPECT_GT(last.marks, 0);
    EXPECT_LE(most.marks, c.maxMarks);
    EXPECT_LE(most.vertices, c.maxVertices);
    EXPECT_GT(run.marksLaid, most.marks) << "finished marks were destroyed";
  }
}

TEST(SkidMarkRuns, MarksLaidOnTheMovingPlatformHangOnItAndRideWithIt) {
  const Vector3 onThePlatform{60, 1.5f, -60};
  SlidingRun run;
  run.spawn = &onThePlatform;
  run.on = 1000.0f;
  run.seconds = 5.0;
  Ref<Node> mark;
  Vector3 markThen, platformThen;
  int looks = 0;
  run.everySecond = [&](World& world) {
    Node* platform = world.findByName("Moving Platform");
    ASSERT_NE(platform, nullptr);
    if (!mark) {
      auto* markScript = world.findFirstActive<TireMarkScript>();
      if (!markScript) return;
      mark = markScript->node();
      EXPECT_EQ(mark->parent(), platform);
    } else {
      // Its first edge, which the wheel never moves again, keeps its place on the deck.
      Vector3 edge = mark->transformPoint(mark->getComponent<MeshFilter>()->mesh()->vertices()[0]);
      EXPECT_GT(distance(platform->position(), platformThen), 1.0f);
      EXPECT_LT(distance(edge - markThen, platform->position() - platformThen), 1e-3f);
      ++looks;
    }
    markThen = mark->transformPoint(mark->getComponent<MeshFilter>()->mesh()->vertices()[0]);
    platformThen = platform->position();
  };
  play(run);
  EXPECT_GE(looks, 2);
}

}  // namespace
}  // namespace airtime
