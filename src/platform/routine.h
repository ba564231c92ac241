// Routines: C++ coroutines that the engine resumes on the main thread when what they wait for is over.
//
//   Routine blink(Node& lamp) {
//     for (;;) { lamp.setActive(!lamp.activeSelf()); co_await waitForSeconds(0.5); }
//   }
//   world().startRoutine(*this, blink(node()));
//
// A routine belongs to a host component and ends when its host is destroyed or its node goes inactive.
#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace airtime {

// Work finishing later, possibly on another thread (a background scene load, a web request). Whoever does
// the work calls finish(); routines waiting on it resume on the main thread in the frame after.
class AsyncOperation {
 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  float progress() const { return progress_.load(std::memory_order_relaxed); }
  void setProgress(float p) { progress_.store(p, std::memory_order_relaxed); }
  void finish() {
    progress_.store(1.0f, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0.0f};
};

struct RoutineWait {
  enum class Kind { NextFrame, Seconds, EndOfFrame, Operation };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::shared_ptr<const AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait; what it waits for is then in wait().
  void resume() { handle_.resume(); }
  const RoutineWait& wait() const { return handle_.promise().wait; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }

  Handle handle_;
};

// What a routine can co_await.
struct RoutineAwait {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Until the next frame's routine stage.
inline RoutineAwait nextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, nullptr}}; }
// Until `seconds` of game time have passed (never, while the time scale is 0).
inline RoutineAwait waitForSeconds(double seconds) { return {{RoutineWait::Kind::Seconds, seconds, nullptr}}; }
// Until the end of this frame, after rendering.
inline RoutineAwait waitForEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0.0, nullptr}}; }
// Until the operation has finished.
inline RoutineAwait waitFor(std::shared_ptr<const AsyncOperation> operation) {
  return {{RoutineWait::Kind::Operation, 0.0, std::move(operation)}};
}

}  // namespace airtime
