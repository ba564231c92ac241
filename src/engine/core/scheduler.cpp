/*
 * Keeps delayed calls and routines in two lists that the frame loop serves at set points.
 * Cancelling or stopping only sets a flag, and the serving functions erase flagged entries after
 * their loops, so running code may cancel or add work without upsetting the iteration.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

namespace airtime {

void Scheduler::invoke(Component& host, std::string name, std::function<void()> call, double delay, double period,
                       bool repeating) {
  // A negative delay counts as zero. The call still waits for the next runDueCalls and is not run
  // here.
  calls_.push_back({Ref<Component>(host), &host, std::move(name), std::move(call), time_.time() + std::max(delay, 0.0),
                    period, repeating});
}

void Scheduler::cancelInvoke(const Component& host, std::string_view name) {
  for (DelayedCall& c : calls_)
    if (c.hostKey == &host && (name.empty() || c.name == name)) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& host, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.hostKey == &host && c.name == name && c.host;
  });
}

void Scheduler::runDueCalls() {
  double now = time_.time();
  // Calls added while these run wait for the next frame.
  for (std::size_t i = 0, n = calls_.size(); i < n; ++i) {
    if (calls_[i].cancelled || !calls_[i].host) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].due > now) continue;
    if (calls_[i].repeating) {
      // Advancing from the due time, not from now, keeps the rhythm. A call due at 1.0 with period
      // 0.5, served at 1.7, is next due at 1.5 and so runs again on the next pass, once per pass
      // until it catches up.
      calls_[i].due += calls_[i].period;
    } else {
      calls_[i].cancelled = true;
    }
    std::function<void()> call = calls_[i].call;  // the call may add to calls_ and move it
    call();
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

std::uint64_t Scheduler::startRoutine(Component& host, Routine routine) {
  std::uint64_t id = nextRoutineId_++;
  RunningRoutine r{id, Ref<Component>(host), &host, std::move(routine)};
  // The routine runs up to its first wait before this returns. One that finishes or is stopped by
  // then is not stored, though its id is still returned.
  step(r);
  if (!r.routine.done() && !r.stopped) routines_.push_back(std::move(r));
  return id;
}

void Scheduler::stopRoutine(std::uint64_t id) {
  for (RunningRoutine& r : routines_)
    if (r.id == id) r.stopped = true;
  // A routine stopping itself is not found in the list while it runs, so it is reached through
  // current_.
  if (current_ && current_->id == id) current_->stopped = true;
}

void Scheduler::stopAllRoutines(const Component& host) {
  for (RunningRoutine& r : routines_)
    if (r.hostKey == &host) r.stopped = true;
  if (current_ && current_->hostKey == &host) current_->stopped = true;
}

void Scheduler::forget(const Component& host) {
  cancelInvoke(host, {});
  stopAllRoutines(host);
}

void Scheduler::step(RunningRoutine& r) {
  RunningRoutine* outer = current_;  // a routine may start another from inside
  current_ = &r;
  r.routine.resume();
  current_ = outer;
  if (r.routine.done()) return;
  r.suspendedFrame = time_.frameCount();
  if (r.routine.wait().kind == RoutineWait::Kind::Seconds) r.due = time_.time() + r.routine.wait().seconds;
}

bool Scheduler::ready(const RunningRoutine& r, bool endOfFrame) const {
  const RoutineWait& wait = r.routine.wait();
  if (endOfFrame) return wait.kind == RoutineWait::Kind::EndOfFrame;
  // A routine that waited in this frame is held until a later one, so even a wait of zero seconds
  // skips to the next frame.
  if (r.suspendedFrame >= time_.frameCount()) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return time_.time() >= r.due;
    case RoutineWait::Kind::EndOfFrame: return false;
    case RoutineWait::Kind::Operation: return !wait.operation || wait.operation->isDone();
  }
  return false;
}

void Scheduler::resumeWhere(bool endOfFrame) {
  // Routines started while these run have run up to their first wait already; they wait for a later stage.
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    if (routines_[i].stopped || !routines_[i].host) {
      routines_[i].stopped = true;
      continue;
    }
    if (!ready(routines_[i], endOfFrame)) continue;
    // Take it out while it runs: the routine may start others, which grows routines_.
    RunningRoutine running = std::move(routines_[i]);
    // The emptied slot is marked for erasure, and its cleared id and host key match no stop
    // request. If the routine waits again, it is moved back over the slot and keeps its place.
    routines_[i].stopped = true;
    routines_[i].id = 0;
    routines_[i].hostKey = nullptr;
    step(running);
    if (!running.routine.done() && !running.stopped) routines_[i] = std::move(running);
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || r.routine.done(); });
}

void Scheduler::resumeRoutines() { resumeWhere(false); }

void Scheduler::resumeEndOfFrameRoutines() { resumeWhere(true); }

}  // namespace airtime
