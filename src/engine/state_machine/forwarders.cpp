/*
 * Turns collider reports and button clicks into state-machine events. Both paths end in send,
 * which uses the chosen machine or else one found through the node's parents.
 */
#include "platform/log.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/state_machine.h"
#include "platform/ui.h"

namespace airtime {
namespace {

StateMachine* machineFor(const Ref<StateMachine>& chosen, const Node& node) {
  return chosen ? chosen.get() : node.getComponentInParent<StateMachine>();
}

void send(const std::string& event, const Ref<StateMachine>& chosen, const Node& node) {
  // Having no event is a valid setting: a trigger may serve its handlers alone.
  if (event.empty()) return;
  if (StateMachine* machine = machineFor(chosen, node)) machine->sendEvent(event);
  else log::error("no state machine takes event \"" + event + "\" from '" + node.name() + "'");
}

}  // namespace

void TriggerForwarder::visitFields(FieldVisitor& f) {
  field(f, "event", event);
  field(f, "machine", machine);
  field(f, "layerMask", layerMask);
}

void TriggerForwarder::forward(Collider& other) {
  // Bit n stands for layer n: mask 5 lets layers 0 and 2 through, while for layer 1 the shifted
  // value is 2, whose lowest bit is 0.
  if (((static_cast<unsigned>(layerMask) >> other.node().layer()) & 1u) == 0) return;
  send(event, machine, node());
  handlers.raise(other);
}

void ClickForwarder::visitFields(FieldVisitor& f) {
  field(f, "event", event);
  field(f, "machine", machine);
}

void ClickForwarder::onStart() {
  Button* button = node().getComponent<Button>();
  if (!button) {
    log::error("ClickForwarder on '" + node().name() + "' has no Button on its node");
    return;
  }
  // The button may outlive this component, so the callback holds a Ref and checks it at each
  // click.
  Ref<ClickForwarder> self(this);
  button->onClick.add([self] {
    if (self && self->isActiveAndEnabled()) send(self->event, self->machine, self->node());
  });
}

}  // namespace airtime
