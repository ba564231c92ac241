// The reward-video step of the scene state machines: asks the ad bridge for a rewarded video of type
// VideoClick, and when the platform reports it watched, sends successEvent to its machine and finishes. It does
// not look at the shield and has no time-out: a video never reported leaves the machine in the state. A report
// that comes after the machine has left the state (the callback stays registered) does nothing.
//
//   {"name": "Watching", "steps": [{"type": "RewardVideo", "successEvent": "Rewarded"}],
//    "transitions": [{"event": "Rewarded", "to": "Reward"}]}
#pragma once

#include <string>

#include "platform/state_machine.h"

namespace airtime {

class RewardVideo final : public StateStep {
 public:
  std::string successEvent;

  void visitFields(FieldVisitor& f) override;
  void onEnter() override;
};

}  // namespace airtime
