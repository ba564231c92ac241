#include "flow/checkpoint.h"

#include "input/control_hub.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void Checkpoint::visitFields(FieldVisitor& f) { field(f, "spawnOffset", spawnOffset); }

void Checkpoint::onTriggerEnter(Collider& other) {
  // Any collider of the vehicle may enter first; a second entry moves the spawn point to the same place.
  RigidBody* body = other.attachedRigidBody();
  if (body == nullptr || body->node().getComponent<VehicleParent>() == nullptr) return;
  auto* hub = world().findFirstActive<ControlHub>();
  if (hub == nullptr) return;
  hub->moveSpawnPoint(node().transformPoint(spawnOffset), node().forward());
}

}  // namespace airtime
