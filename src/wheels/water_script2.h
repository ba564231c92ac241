// A body of water for the second vehicle family: as WaterScript, but it knows friction capsules by their
// WheelEnhance2 and lifts only VehicleParent2 vehicles, by their density.
#pragma once

#include "wheels/water_script.h"

namespace airtime {

class WaterScript2 : public WaterScript {
 protected:
  bool isFrictionCapsule(const Collider& collider) const override;
  VehicleParent* liftedVehicle(const RigidBody& body) const override;
};

}  // namespace airtime
