// One frame of the game, in a fixed order:
//   scene loads asked for earlier -> input -> fixed steps (components' physics hooks, then the physics
//   systems) -> frame hooks -> due delayed calls and routines -> GUI pass -> rendering -> end-of-frame
//   routines -> deferred destruction.
// Fixed steps are taken from scaled game time with the fixed step length in force at each step.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/time.h"

namespace airtime {

class EngineSystem;
class Scheduler;
class SceneManager;
class SceneRuntime;

class FrameLoop {
 public:
  // A frame longer than this (a stall, a breakpoint) counts as this long, so the game slows down instead of
  // running a flood of physics steps.
  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

  FrameLoop(Time& time, SceneRuntime& scene, Scheduler& scheduler, SceneManager& scenes);

  void addSystem(EngineSystem& system) { systems_.push_back(&system); }
  void removeSystem(EngineSystem& system) { std::erase(systems_, &system); }
  void runFrame(double realSeconds);
  long long fixedStepCount() const { return fixedSteps_; }

 private:
  void advanceTime(double realSeconds);
  void runFixedSteps();

  Time& time_;
  SceneRuntime& scene_;
  Scheduler& scheduler_;
  SceneManager& scenes_;
  std::vector<EngineSystem*> systems_;
  long long fixedSteps_ = 0;
};

}  // namespace airtime
