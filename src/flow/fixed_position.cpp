/*
 * Writes the position at start, then again only after a drift of at least 0.00001 units.
 */
#include "flow/fixed_position.h"

#include "platform/node.h"

namespace airtime {

void FixedPosition::visitFields(FieldVisitor& f) { field(f, "position", position); }

void FixedPosition::onStart() { node().setPosition(position); }

void FixedPosition::onFrame() {
  if ((node().position() - position).sqrMagnitude() >= 1e-10f) node().setPosition(position);
}

}  // namespace airtime
