/*
 * Binds, checks and runs state machines. The field classes present a machine's states and steps to
 * a FieldVisitor, and checkFields rejects settings the running code could not work with. At run
 * time events wait in a queue, and advance alternates between running the current state's steps
 * and handling one event. Steps report back through finish, which leads into advance again; the
 * advancing_ flag leaves such nested calls to the loop already running.
 */
#include "platform/state_machine.h"

#include <algorithm>

#include "engine/scene/scene_runtime.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/node.h"

namespace airtime {
namespace {

// A detached component has no world to get the registry from; with null, steps can be neither
// created nor named.
const ComponentRegistry* registryIfAttached(const Component& component) {
  return component.attached() ? &static_cast<SceneRuntime&>(component.node().world()).registry() : nullptr;
}

// A state's steps in scene files: objects whose "type" names a registered step class.
class StepBinding final : public RecordField {
 public:
  StepBinding(std::unique_ptr<StateStep>& step, const ComponentRegistry* registry) : step_(step), registry_(registry) {}
  std::string typeName() const override { return step_ && registry_ ? std::string(registry_->nameOf(*step_)) : ""; }
  bool isTyped() const override { return true; }
  bool create(std::string_view name) override {
    std::unique_ptr<StateStep> made = registry_ ? registry_->createStep(name) : nullptr;
    if (!made) return false;
    step_ = std::move(made);
    return true;
  }
  void visitFields(FieldVisitor& visitor) override {
    if (step_) step_->visitFields(visitor);
  }

 private:
  std::unique_ptr<StateStep>& step_;
  const ComponentRegistry* registry_;
};

class StepsField final : public ArrayField {
 public:
  StepsField(std::vector<std::unique_ptr<StateStep>>& steps, const ComponentRegistry* registry)
      : steps_(steps), registry_(registry) {}
  std::size_t size() const override { return steps_.size(); }
  // New slots hold null until a StepBinding creates their step; checkFields rejects those left
  // empty.
  void resize(std::size_t size) override { steps_.resize(size); }
  void visitElement(FieldVisitor& visitor, std::size_t index) override {
    // Lives only for this visit and refers into the vector, so a visitor must not keep it.
    StepBinding binding(steps_[index], registry_);
    visitor.visit("", binding);
  }

 private:
  std::vector<std::unique_ptr<StateStep>>& steps_;
  const ComponentRegistry* registry_;
};

class StateBinding final : public RecordField {
 public:
  StateBinding(MachineState& state, const ComponentRegistry* registry) : state_(state), registry_(registry) {}
  std::string typeName() const override { return {}; }
  bool isTyped() const override { return false; }
  bool create(std::string_view) override { return false; }
  void visitFields(FieldVisitor& visitor) override {
    field(visitor, "name", state_.name);
    StepsField steps(state_.steps, registry_);
    visitor.visit("steps", steps);
    field(visitor, "transitions", state_.transitions);
  }

 private:
  MachineState& state_;
  const ComponentRegistry* registry_;
};

class StatesField final : public ArrayField {
 public:
  StatesField(std::vector<MachineState>& states, const ComponentRegistry* registry)
      : states_(states), registry_(registry) {}
  std::size_t size() const override { return states_.size(); }
  void resize(std::size_t size) override { states_.resize(size); }
  void visitElement(FieldVisitor& visitor, std::size_t index) override {
    StateBinding binding(states_[index], registry_);
    visitor.visit("", binding);
  }

 private:
  std::vector<MachineState>& states_;
  const ComponentRegistry* registry_;
};

StateMachineList& liveMachines(StateMachine& machine) {
  return static_cast<SceneRuntime&>(machine.world()).stateMachines();
}

std::string quotedName(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// --- Steps ---

void StateStep::finish() {
  if (machine_) machine_->stepFinished(*this);
}

void StateStep::sendEvent(std::string_view event) {
  if (machine_) machine_->sendEvent(event);
}

void StateStep::log(std::string_view line) const { log::info(line); }

// Needs machine_, which is set before a step is entered.
World& StateStep::world() const { return machine_->world(); }

// --- The machine ---

void StateMachine::visitFields(FieldVisitor& f) {
  field(f, "startState", startState);
  StatesField binding(states, registryIfAttached(*this));
  f.visit("states", binding);
}

std::optional<FieldFault> StateMachine::checkFields() const {
  if (states.empty()) return FieldFault{"/states", "a state machine needs at least one state"};
  for (std::size_t i = 0; i < states.size(); ++i) {
    std::string at = "/states/" + std::to_string(i);
    const MachineState& s = states[i];
    if (s.name.empty()) return FieldFault{at + "/name", "a state needs a name"};
    // indexOf gives the first match: with idle, run, idle, the state at 2 yields 0, so
    // /states/2/name is reported.
    if (indexOf(s.name) != static_cast<int>(i)) return FieldFault{at + "/name", "state " + quotedName(s.name) + " is named twice"};
  }
  if (!startState.empty() && indexOf(startState) < 0)
    return FieldFault{"/startState", "no state named " + quotedName(startState) + " in this machine"};
  // Runs after the names are checked, so a target matches at most one state and an empty one
  // matches none.
  for (std::size_t i = 0; i < states.size(); ++i) {
    const MachineState& s = states[i];
    for (std::size_t t = 0; t < s.transitions.size(); ++t) {
      std::string at = "/states/" + std::to_string(i) + "/transitions/" + std::to_string(t);
      const StateTransition& tr = s.transitions[t];
      if (tr.event.empty()) return FieldFault{at + "/event", "a transition needs an event"};
      // advance takes the first match, so a second transition for the same event could not be
      // reached.
      for (std::size_t earlier = 0; earlier < t; ++earlier)
        if (s.transitions[earlier].event == tr.event)
          return FieldFault{at + "/event", "state " + quotedName(s.name) + " has two transitions for " + quotedName(tr.event)};
      if (indexOf(tr.to) < 0) return FieldFault{at + "/to", "no state named " + quotedName(tr.to) + " in this machine"};
    }
    for (std::size_t k = 0; k < s.steps.size(); ++k) {
      std::string at = "/states/" + std::to_string(i) + "/steps/" + std::to_string(k);
      if (!s.steps[k]) return FieldFault{at, "a step needs a \"type\""};
      // The step's own path is appended: a fault at /event in step 1 of state 0 becomes
      // /states/0/steps/1/event.
      if (std::optional<FieldFault> fault = s.steps[k]->checkFields(*this)) return FieldFault{at + fault->path, fault->message};
    }
  }
  return std::nullopt;
}

// The list keeps plain pointers, so a machine must leave it before it is destroyed.
void StateMachine::onEnable() { liveMachines(*this).add(*this); }

void StateMachine::onDisable() { liveMachines(*this).remove(*this); }

void StateMachine::onStart() {
  for (MachineState& s : states)
    for (auto& step : s.steps)
      if (step) step->machine_ = this;
  // An empty startState means the first state.
  int start = startState.empty() ? 0 : indexOf(startState);
  if (start < 0 || start >= static_cast<int>(states.size())) {
    log::error("state machine " + quotedName(name()) + " has no start state " + quotedName(startState));
    return;
  }
  enter(static_cast<std::size_t>(start));
  // Also takes events that were sent before the first state was entered.
  advance();
}

void StateMachine::onFrame() {
  if (current_ < 0) return;
  auto& steps = states[static_cast<std::size_t>(current_)].steps;
  // Only the step being waited on gets frames; when it calls finish, the machine moves on within
  // this call.
  if (nextStep_ < steps.size() && steps[nextStep_]->running()) steps[nextStep_]->onFrame();
}

const std::string& StateMachine::name() const { return node().name(); }

const std::string& StateMachine::currentState() const {
  static const std::string kNone;
  return current_ >= 0 ? states[static_cast<std::size_t>(current_)].name : kNone;
}

void StateMachine::sendEvent(std::string_view event) {
  // An event to an inactive machine is lost, while one sent to an active machine without a current
  // state stays queued.
  if (!isActiveAndEnabled()) return;
  events_.emplace_back(event);
  if (current_ >= 0) advance();
}

void StateMachine::stepFinished(StateStep& step) {
  if (current_ < 0) return;
  auto& steps = states[static_cast<std::size_t>(current_)].steps;
  // Only the running current step can finish, so a late or repeated call changes nothing.
  if (nextStep_ >= steps.size() || steps[nextStep_].get() != &step || !step.running()) return;
  step.finished_ = true;
  // During onEnter this returns at once, and runSteps sees finished_ instead.
  advance();
}

void StateMachine::advance() {
  // A step or an event handled below may send further events or finish steps; this loop takes them in turn.
  if (advancing_) return;
  advancing_ = true;
  int moves = 0;
  for (;;) {
    runSteps();
    if (events_.empty()) break;
    std::string event = std::move(events_.front());
    events_.pop_front();
    const MachineState& here = states[static_cast<std::size_t>(current_)];
    auto it = std::find_if(here.transitions.begin(), here.transitions.end(),
                           [&event](const StateTransition& t) { return t.event == event; });
    int to = it == here.transitions.end() ? -1 : indexOf(it->to);
    // An event without a transition here is dropped, not kept for a later state.
    if (to < 0) continue;
    // Stops states that keep sending each other on without a wait. With a limit of 3, three moves
    // are made, the fourth is refused and the queued events are thrown away.
    if (++moves > kMaxTransitionsInARow) {
      log::error("state machine " + quotedName(name()) + " moved " + std::to_string(kMaxTransitionsInARow) +
                 " times in a row; it stops in state " + quotedName(currentState()));
      events_.clear();
      break;
    }
    enter(static_cast<std::size_t>(to));
  }
  advancing_ = false;
}

void StateMachine::runSteps() {
  auto& steps = states[static_cast<std::size_t>(current_)].steps;
  while (nextStep_ < steps.size()) {
    StateStep& step = *steps[nextStep_];
    if (!step.entered_) {
      step.machine_ = this;
      // Set before onEnter, which may call finish; resetting finished_ afterwards would undo that.
      step.entered_ = true;
      step.finished_ = false;
      step.onEnter();
    }
    if (!step.finished_) return;  // it waits, and the later steps with it
    ++nextStep_;
    // A pending event goes before the next step. If step 0 sends one that leaves the state, step 1
    // is not entered; if no transition takes it, the next round continues with step 1.
    if (!events_.empty()) return;
  }
}

void StateMachine::enter(std::size_t state) {
  if (current_ >= 0) {
    auto& leaving = states[static_cast<std::size_t>(current_)].steps;
    // Only a step cut short by the move gets onExit. It runs while current_ still names the state
    // being left.
    if (nextStep_ < leaving.size() && leaving[nextStep_]->running()) leaving[nextStep_]->onExit();
    for (auto& step : leaving) step->entered_ = step->finished_ = false;
  }
  current_ = static_cast<int>(state);
  nextStep_ = 0;
  // Clears the flags for a fresh run; a transition to the same state therefore starts again at its
  // first step.
  for (auto& step : states[state].steps) step->entered_ = step->finished_ = false;
}

int StateMachine::indexOf(std::string_view state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

}  // namespace airtime
