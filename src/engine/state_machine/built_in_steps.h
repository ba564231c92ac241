// The engine's own state-machine steps: send an event, wait, activate or deactivate an object, enable or
// disable a component, set the time scale. Each finishes in the frame it is entered, except the wait.
#pragma once

#include <string>

#include "platform/node.h"
#include "platform/state_machine.h"

namespace airtime {

class ComponentRegistry;

// Sends `event` to `machine`, or to its own machine when none is set.
class SendEventStep final : public StateStep {
 public:
  std::string event;
  Ref<StateMachine> machine;
  void visitFields(FieldVisitor& f) override;
  std::optional<FieldFault> checkFields(const StateMachine& owner) const override;
  void onEnter() override;
};

// Finishes once `seconds` have passed, of game time or, with realTime, of real time (also while paused).
class WaitStep final : public StateStep {
 public:
  float seconds = 1.0f;
  bool realTime = false;
  void visitFields(FieldVisitor& f) override;
  void onEnter() override;
  void onFrame() override;

 private:
  double now() const;
  double startedAt_ = 0.0;
};

class SetActiveStep final : public StateStep {
 public:
  Ref<Node> object;
  bool active = true;
  void visitFields(FieldVisitor& f) override;
  std::optional<FieldFault> checkFields(const StateMachine& owner) const override;
  void onEnter() override;
};

// Enables or disables the first component of the class named `component` (as scene files name it) on object.
class SetEnabledStep final : public StateStep {
 public:
  Ref<Node> object;
  std::string component;
  bool enabled = true;
  void visitFields(FieldVisitor& f) override;
  std::optional<FieldFault> checkFields(const StateMachine& owner) const override;
  void onEnter() override;
};

class SetTimeScaleStep final : public StateStep {
 public:
  float scale = 1.0f;
  void visitFields(FieldVisitor& f) override;
  void onEnter() override;
};

void registerBuiltInSteps(ComponentRegistry& registry);

}  // namespace airtime
