/*
 * Implements steps that work on events, time, objects and components, and registers them by name.
 * The field checks catch missing settings up front; onEnter then does the work and calls finish,
 * which lets the machine go on. A wait that is not over on entry compares clocks in onFrame
 * instead. Object references are tested again on entry, because they may have gone since the
 * check.
 */
#include "engine/state_machine/built_in_steps.h"

#include "engine/scene/scene_runtime.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace airtime {
namespace {

// The component of that registered class on node, or null.
Component* componentNamed(const Node& node, std::string_view className, const ComponentRegistry& registry) {
  for (std::size_t i = 0; i < node.componentCount(); ++i)
    if (registry.nameOf(node.component(i)) == className) return &node.component(i);
  return nullptr;
}

const ComponentRegistry& registryOf(const Component& component) {
  return static_cast<SceneRuntime&>(component.node().world()).registry();
}

}  // namespace

void SendEventStep::visitFields(FieldVisitor& f) {
  field(f, "event", event);
  field(f, "machine", machine);
}

std::optional<FieldFault> SendEventStep::checkFields(const StateMachine&) const {
  if (event.empty()) return FieldFault{"/event", "a SendEvent step needs an event"};
  return std::nullopt;
}

void SendEventStep::onEnter() {
  // Sent before finish: an event to the step's own machine is then already queued when the step
  // ends, and the machine handles it before entering the next step.
  if (machine) machine->sendEvent(event);
  else sendEvent(event);
  finish();
}

void WaitStep::visitFields(FieldVisitor& f) {
  field(f, "seconds", seconds);
  field(f, "realTime", realTime);
}

double WaitStep::now() const { return realTime ? world().time().unscaledTime() : world().time().time(); }

void WaitStep::onEnter() {
  startedAt_ = now();
  // A zero or negative wait ends on entry, without costing a frame.
  if (seconds <= 0.0f) finish();
}

void WaitStep::onFrame() {
  // Entered at 12.0 with seconds 1.5, it ends in the first frame whose clock reads 13.5 or more.
  if (now() - startedAt_ >= seconds) finish();
}

void SetActiveStep::visitFields(FieldVisitor& f) {
  field(f, "object", object);
  field(f, "active", active);
}

std::optional<FieldFault> SetActiveStep::checkFields(const StateMachine&) const {
  if (!object) return FieldFault{"/object", "a SetActive step needs an object"};
  return std::nullopt;
}

void SetActiveStep::onEnter() {
  if (object) object->setActive(active);
  finish();
}

void SetEnabledStep::visitFields(FieldVisitor& f) {
  field(f, "object", object);
  field(f, "component", component);
  field(f, "enabled", enabled);
}

std::optional<FieldFault> SetEnabledStep::checkFields(const StateMachine& owner) const {
  if (!object) return FieldFault{"/object", "a SetEnabled step needs an object"};
  // The attached test comes first because registryOf reaches the registry through the owner's node
  // and world.
  if (!owner.attached() || !componentNamed(*object, component, registryOf(owner)))
    return FieldFault{"/component", "object '" + object->name() + "' has no component \"" + component + "\""};
  return std::nullopt;
}

void SetEnabledStep::onEnter() {
  if (Component* target = object ? componentNamed(*object, component, registryOf(machine())) : nullptr)
    target->setEnabled(enabled);
  else
    log::error("SetEnabled step finds no component \"" + component + "\" to set");
  finish();
}

void SetTimeScaleStep::visitFields(FieldVisitor& f) { field(f, "scale", scale); }

void SetTimeScaleStep::onEnter() {
  // Stays in force after the state is left, as this step has no onExit to restore the old scale.
  world().time().setTimeScale(scale);
  finish();
}

void registerBuiltInSteps(ComponentRegistry& registry) {
  // Scene files give these strings as a step's type, so renaming one stops existing files from
  // creating it.
  registry.addStep<SendEventStep>("SendEvent");
  registry.addStep<WaitStep>("Wait");
  registry.addStep<SetActiveStep>("SetActive");
  registry.addStep<SetEnabledStep>("SetEnabled");
  registry.addStep<SetTimeScaleStep>("SetTimeScale");
}

}  // namespace airtime
