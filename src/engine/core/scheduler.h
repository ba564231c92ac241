// Delayed calls and routines, served on the main thread in game time. Both belong to a host component and
// end with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace airtime {

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}

  void invoke(Component& host, std::string name, std::function<void()> call, double delay, double period,
              bool repeating);
  void cancelInvoke(const Component& host, std::string_view name);
  bool isInvoking(const Component& host, std::string_view name) const;

  std::uint64_t startRoutine(Component& host, Routine routine);
  void stopRoutine(std::uint64_t id);
  void stopAllRoutines(const Component& host);

  // Drops everything of a host that is being destroyed.
  void forget(const Component& host);

  // After the frame hooks: delayed calls that are due, then routines whose wait is over.
  void runDueCalls();
  void resumeRoutines();
  // After rendering: routines waiting for the end of the frame.
  void resumeEndOfFrameRoutines();

  std::size_t routineCount() const { return routines_.size(); }

 private:
  struct DelayedCall {
    Ref<Component> host;
    const Component* hostKey;
    std::string name;
    std::function<void()> call;
    double due;
    double period;
    bool repeating;
    bool cancelled = false;
  };
  struct RunningRoutine {
    std::uint64_t id;
    Ref<Component> host;
    const Component* hostKey;
    Routine routine;
    double due = 0.0;                // for waits in seconds
    std::int64_t suspendedFrame = 0;  // routines resume in a later frame than the one they waited in
    bool stopped = false;
  };

  // Resumes r once and notes what it waits for next.
  void step(RunningRoutine& r);
  bool ready(const RunningRoutine& r, bool endOfFrame) const;
  void resumeWhere(bool endOfFrame);

  const Time& time_;
  std::vector<DelayedCall> calls_;
  std::vector<RunningRoutine> routines_;
  // The routine being resumed, held outside routines_ while it runs so that it can start others.
  RunningRoutine* current_ = nullptr;
  std::uint64_t nextRoutineId_ = 1;
};

}  // namespace airtime
