// Game time. Frame time is scaled by the time scale; fixed physics steps are taken from scaled time.
#pragma once

#include <cstdint>

namespace airtime {

class Time {
 public:
  // Seconds of game time since the previous frame (the fixed step length inside physics hooks).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Seconds of real time since the previous frame, not scaled.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Negative scales are treated as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
  // Length of one fixed physics step in seconds of game time.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Steps shorter than 0.0001 s are raised to it, so a frame cannot turn into an endless run of steps.
  void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > kMinFixedStep ? seconds : kMinFixedStep; }
  // Seconds of game time since start (the physics step's time inside physics hooks).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  static constexpr float kMinFixedStep = 0.0001f;

 private:
  friend class FrameLoop;

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace airtime
