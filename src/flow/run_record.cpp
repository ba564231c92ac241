/*
 * Samples the vehicle each frame into a VehicleMoment and leaves the adding up to the free
 * function tally. The score is not added up but read from the vehicle when asked for.
 */
#include "flow/run_record.h"

#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

const VehicleParent* vehicleOf(const Ref<ControlScript>& hub) {
  Node* vehicle = hub ? hub->newVehicle.get() : nullptr;
  return vehicle ? vehicle->getComponent<VehicleParent>() : nullptr;
}

}  // namespace

void RunRecord::visitFields(FieldVisitor& f) { field(f, "hub", hub); }

void RunRecord::onStart() {
  if (!hub) hub = world().findFirstActive<ControlScript>();
}

void RunRecord::onFrame() {
  VehicleMoment moment;
  moment.seconds = world().time().deltaTime();
  // Without a vehicle the moment keeps its defaults, yet the time still counts.
  if (const VehicleParent* v = vehicleOf(hub)) {
    moment.grounded = v->oneGrounded;
    moment.crashing = v->crashing;
    moment.airDistance = v->airDistance;
    moment.airHeight = v->airHeight;
    moment.flips = v->flips;
    moment.driftDist = v->driftDist;
  }
  // Qualified because the member tally() would hide the free function.
  airtime::tally(tally_, moment);
}

float RunRecord::score() const {
  const VehicleParent* v = vehicleOf(hub);
  return v ? v->score : 0.0f;
}

}  // namespace airtime
