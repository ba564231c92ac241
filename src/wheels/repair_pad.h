// A repair pad: a trigger volume that mends every popped tyre of a vehicle driving into it.
#pragma once

#include "platform/component.h"

namespace airtime {

class RepairPad : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace airtime
