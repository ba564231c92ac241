/*
 * Lists the sun, ambient, sky and fog settings for a visitor and derives the sun's direction from
 * the node.
 */
#include "platform/environment.h"

#include "platform/node.h"

namespace airtime {

void Environment::visitFields(FieldVisitor& f) {
  field(f, "sunColor", sunColor);
  field(f, "sunSize", sunSize);
  field(f, "ambientSky", ambientSky);
  field(f, "ambientGround", ambientGround);
  field(f, "skyZenith", skyZenith);
  field(f, "skyHorizon", skyHorizon);
  field(f, "skyGround", skyGround);
  field(f, "fogStart", fogStart);
  field(f, "fogEnd", fogEnd);
}

// The node's forward is the way the sunlight travels.
Vector3 Environment::towardsSun() const { return node().forward() * -1.0f; }

}  // namespace airtime
