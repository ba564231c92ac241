// Where frame times come from: real time for the window, a virtual clock for headless runs so that the same
// run always sees the same frame times.
#pragma once

#include <chrono>

namespace airtime {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds of real time since the previous call (or since the clock was made).
  virtual double nextFrameSeconds() = 0;
};

class VirtualClock final : public FrameClock {
 public:
  explicit VirtualClock(double framesPerSecond) : frameSeconds_(1.0 / framesPerSecond) {}
  double nextFrameSeconds() override { return frameSeconds_; }

 private:
  double frameSeconds_;
};

class RealClock final : public FrameClock {
 public:
  double nextFrameSeconds() override {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace airtime
