/*
 * Drives one frame by calling the scene, scheduler and systems in a fixed order. Game time
 * advances first, then fixed steps catch up with it, so the frame hooks run after the physics of
 * their own frame.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>

#include "engine/core/engine_system.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_runtime.h"

namespace airtime {
namespace {

// Float steps that should meet scaled time exactly (0.005 s steps at half speed) fall short by rounding.
constexpr double kStepTolerance = 1e-9;

}  // namespace

FrameLoop::FrameLoop(Time& time, SceneRuntime& scene, Scheduler& scheduler, SceneManager& scenes)
    : time_(time), scene_(scene), scheduler_(scheduler), scenes_(scenes) {}

void FrameLoop::runFrame(double realSeconds) {
  scenes_.processRequests();
  advanceTime(realSeconds);
  for (EngineSystem* s : systems_) s->beginFrame();
  runFixedSteps();

  scene_.runStarts();
  scene_.runFrameHooks();
  scheduler_.runDueCalls();
  scheduler_.resumeRoutines();
  scene_.runGuiHooks();
  for (EngineSystem* s : systems_) s->render();
  scheduler_.resumeEndOfFrameRoutines();
  scene_.processDestruction();
}

void FrameLoop::advanceTime(double realSeconds) {
  // The clamp also turns a negative frame time into zero, so game time is not driven backwards by
  // it.
  double real = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
  time_.unscaledDeltaTime_ = static_cast<float>(real);
  time_.unscaledTime_ += real;
  double scaled = real * time_.timeScale_;
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.time_ += scaled;
  ++time_.frameCount_;
}

void FrameLoop::runFixedSteps() {
  for (;;) {
    double step = time_.fixedDeltaTime_;
    // Time left over carries into the next frame: with 0.02 s steps and time at 0.05, steps end at
    // 0.02 and 0.04, and the last 0.01 waits.
    if (time_.fixedTime_ + step > time_.time_ + kStepTolerance) break;
    time_.fixedTime_ += step;
    time_.inFixedStep_ = true;
    scene_.runStarts();
    scene_.runPhysicsHooks();
    for (EngineSystem* s : systems_) s->physicsStep(static_cast<float>(step));
    time_.inFixedStep_ = false;
    ++fixedSteps_;
  }
}

}  // namespace airtime
