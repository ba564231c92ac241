// The live state machines of the running game, in the order they went live, for whoever reports on them.
#pragma once

#include <algorithm>
#include <vector>

namespace airtime {

class StateMachine;

class StateMachineList {
 public:
  void add(StateMachine& machine) { machines_.push_back(&machine); }
  void remove(StateMachine& machine) { std::erase(machines_, &machine); }
  const std::vector<StateMachine*>& all() const { return machines_; }

 private:
  std::vector<StateMachine*> machines_;
};

}  // namespace airtime
