/*
 * Each frame compares the hub's current vehicle with the last one handed out and, on a change,
 * passes the new one to the followers found on the listed nodes.
 */
#include "flow/vehicle_watcher.h"

#include "flow/vehicle_follower.h"
#include "platform/world.h"

namespace airtime {

void VehicleWatcher::visitFields(FieldVisitor& f) {
  field(f, "hub", hub);
  field(f, "followers", followers);
}

void VehicleWatcher::onStart() {
  if (!hub) hub = world().findFirstActive<ControlHub>();
}

void VehicleWatcher::onFrame() {
  Node* vehicle = hub ? hub->newVehicle.get() : nullptr;
  // A null vehicle leaves followed_ as it is, so the same vehicle coming back after a gap is not
  // handed out again.
  if (vehicle == nullptr || followed_ == vehicle) return;
  followed_ = vehicle;
  for (const Ref<Node>& n : followers) {
    if (!n) continue;
    for (std::size_t i = 0; i < n->componentCount(); ++i)
      if (auto* follower = dynamic_cast<VehicleFollower*>(&n->component(i))) follower->followVehicle(*vehicle);
  }
}

}  // namespace airtime
