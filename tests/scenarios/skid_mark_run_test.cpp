// Long runs of the Proving Ground with the RWD Car's wheels laying skid marks, on a fixed pattern and from
// ten minutes of hand-brake slides in circles: the number of marks alive, the vertices they hold and the
// process's memory stay bounded, because finished marks fade out and go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/headless/headless_run.h"
#include "engine/input/input_state.h"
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

// Stands in for the wheel's own slide detection (the wheel's own physics step is switched off): slides
// `onSeconds` out of every `onSeconds + offSeconds` while grounded, then ends the step with its mark as the
// wheel does.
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
  bool pattern = true;  // false: the wheels detect their own slides
  std::function<void(World&)> everySecond;
  // Before each frame, for driving through the touch axes.
  std::function<void(World&, InputState&)> beforeFrame;
  int marksLaid = 0;
};

void play(SlidingRun& run) {
  TempDir data;
  Engine engine(EngineOptions{AIRTIME_ASSET_DIR, data.path() / "settings.json"});
  registerGameComponents(engine.registry());
  bool patternAdded = !run.pattern;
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
        visual->setEnabled(false);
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
  if (run.beforeFrame)
    options.beforeFrame = [&] {
      run.beforeFrame(engine.world(), engine.input());
      return std::string();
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

// The resident memory of this process, in kilobytes.
long residentKilobytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(SkidMarkRuns, TenMinutesOfHandBrakeSlidesInCirclesKeepMarksAndMemoryBounded) {
  SlidingRun run;
  run.pattern = false;
  run.seconds = 600.0;
  // Full throttle and full lock, the hand brake pulled for 1.5 s of every 3 s.
  run.beforeFrame = [](World& world, InputState& input) {
    double t = world.time().time();
    input.setTouchAxis("Accel", 1.0f);
    input.setTouchAxis("Steer", t > 3.0 ? 1.0f : 0.0f);
    input.setTouchAxis("Brake", t > 4.0 && std::fmod(t - 4.0, 3.0) < 1.5 ? 1.0f : 0.0f);
  };
  MarkCensus most;
  int secondsWithMarks = 0;
  long memoryAtOneMinute = 0, memoryAtEnd = 0;
  run.everySecond = [&](World& world) {
    MarkCensus now = census(world);
    most.marks = std::max(most.marks, now.marks);
    most.vertices = std::max(most.vertices, now.vertices);
    secondsWithMarks += now.marks > 0;
    double t = world.time().time();
    if (t >= 60.0 && memoryAtOneMinute == 0) memoryAtOneMinute = residentKilobytes();
    memoryAtEnd = residentKilobytes();
  };
  play(run);
  std::printf("ten minutes of slides: at most %d marks alive holding %zu vertices; marks on %d of 600 s; "
              "resident memory %ld kB after one minute, %ld kB after ten\n",
              most.marks, most.vertices, secondsWithMarks, memoryAtOneMinute, memoryAtEnd);
  EXPECT_GT(secondsWithMarks, 500) << "the slides lay marks all along";
  EXPECT_LE(most.marks, 4 * 4);
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer holds freed memory back in its quarantine
  EXPECT_LT(memoryAtEnd - memoryAtOneMinute, 16 * 1024) << "memory grows with time";
#endif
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
