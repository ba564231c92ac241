// The scenes' flow as state machines: a StateMachine component holds named states, each an ordered list of
// steps that run when the machine enters the state, and transitions from named events to states.
//
//   {"type": "StateMachine", "startState": "Driving", "states": [
//     {"name": "Driving", "transitions": [{"event": "Pause", "to": "Paused"}]},
//     {"name": "Paused", "steps": [{"type": "SetTimeScale", "scale": 0},
//                                  {"type": "SetActive", "object": "pauseScreen", "active": true}],
//      "transitions": [{"event": "Resume", "to": "Driving"}]}]}
//
// Steps run one after the other; a step finishes in the frame it is entered unless it waits (then the
// state's later steps wait with it). An event with a transition from the current state moves the machine at
// once; one sent while a step runs is taken when that step returns, and the state's remaining steps are then
// skipped. Events come from steps, from components (sendEvent), from button clicks (ClickForwarder) and from
// trigger volumes (TriggerEnterForwarder, TriggerExitForwarder). A machine is named by its node.
//
// New kinds of step subclass StateStep and are registered with ComponentRegistry::addStep under the name
// scene files give as a step's "type".
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace airtime {

class StateMachine;
class World;

class StateStep : public Object {
 public:
  ~StateStep() override = default;

  // The step's fields, set by name from the scene file like a component's.
  virtual void visitFields(FieldVisitor&) {}
  // Faults of fields that each read well (an object that is not set); a fault fails the scene's load.
  virtual std::optional<FieldFault> checkFields(const StateMachine& machine) const {
    (void)machine;
    return std::nullopt;
  }

  // The machine entered the step's state and its earlier steps have finished: do the work and call finish(),
  // at once or later.
  virtual void onEnter() = 0;
  // Every frame while entered and not finished.
  virtual void onFrame() {}
  // The machine left the state before the step finished; a later finish() is ignored.
  virtual void onExit() {}

  StateMachine& machine() const { return *machine_; }
  bool running() const { return entered_ && !finished_; }

 protected:
  // The step is done; the state's next step runs.
  void finish();
  // Sends an event to the owning machine.
  void sendEvent(std::string_view event);
  // The step log (the game's log).
  void log(std::string_view line) const;
  World& world() const;

 private:
  friend class StateMachine;
  StateMachine* machine_ = nullptr;
  bool entered_ = false;
  bool finished_ = false;
};

struct StateTransition {
  std::string event;
  std::string to;  // a state of the same machine
  void visitFields(FieldVisitor& f) {
    field(f, "event", event);
    field(f, "to", to);
  }
};

struct MachineState {
  std::string name;
  std::vector<std::unique_ptr<StateStep>> steps;
  std::vector<StateTransition> transitions;
};

class StateMachine final : public Component {
 public:
  // The state entered at start; empty for the first one.
  std::string startState;
  std::vector<MachineState> states;

  void visitFields(FieldVisitor& f) override;
  // Unknown, repeated or empty state names, transitions to states that do not exist, and each step's faults.
  std::optional<FieldFault> checkFields() const override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onFrame() override;

  const std::string& name() const;
  // The state it is in, or empty before it starts.
  const std::string& currentState() const;
  // Events sent to a machine that is not live are dropped; so are those without a transition from the
  // current state. Before the machine starts they wait for its start state's steps.
  void sendEvent(std::string_view event);

  // Transitions taken in a row without a frame in between beyond which the machine stops, as a loop.
  static constexpr int kMaxTransitionsInARow = 64;

 private:
  friend class StateStep;
  void stepFinished(StateStep& step);
  void advance();
  // Runs the current state's steps from nextStep_ until one waits, all are done or an event is waiting.
  void runSteps();
  void enter(std::size_t state);
  int indexOf(std::string_view state) const;

  int current_ = -1;
  std::size_t nextStep_ = 0;
  std::deque<std::string> events_;
  bool advancing_ = false;
};

// Sends `event` to a state machine (`machine`, or else the one on this node or the nearest above it) and then
// calls `handlers` with the other collider, whenever a collider on a layer in layerMask enters the trigger
// volume on this node (TriggerEnterForwarder) or leaves it (TriggerExitForwarder). An empty event only calls
// the handlers.
class TriggerForwarder : public Component {
 public:
  std::string event;
  Ref<StateMachine> machine;
  int layerMask = -1;  // bit n: colliders on layer n
  Event<Collider&> handlers;

  void visitFields(FieldVisitor& f) override;

 protected:
  void forward(Collider& other);
};

class TriggerEnterForwarder final : public TriggerForwarder {
 public:
  void onTriggerEnter(Collider& other) override { forward(other); }
};

class TriggerExitForwarder final : public TriggerForwarder {
 public:
  void onTriggerExit(Collider& other) override { forward(other); }
};

// Sends `event` to a state machine (`machine`, or else the one on this node or the nearest above it) each time
// the Button on this node is clicked, by a finger or the mouse or submitted by code.
class ClickForwarder final : public Component {
 public:
  std::string event;
  Ref<StateMachine> machine;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
};

}  // namespace airtime
