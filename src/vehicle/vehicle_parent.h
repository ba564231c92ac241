// The vehicle controller on a vehicle's root node. Only the state that other subsystems read so far is here;
// the controller's set-up, physics step and frame update fill in the rest.
#pragma once

#include "platform/component.h"

namespace airtime {

class VehicleParent : public Component {
 public:
  // At least one wheel touched the ground in the last physics step.
  bool oneGrounded = false;

  int executionOrder() const override { return execution_order::kVehicle; }
};

}  // namespace airtime
