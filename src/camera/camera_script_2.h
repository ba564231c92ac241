// The chase camera for the second vehicle family (VehicleParent2, driven through ControlScript2's values). It
// adds the vehicle's zoom to the distance at start itself, and in the in-car view it also turns with the
// vehicle's sideways and vertical speed, by `autoLook` degrees per m/s.
#pragma once

#include "camera/camera_script.h"

namespace airtime {

class CameraScript_2 : public CameraScript {
 public:
  float autoLook = 1.0f;

  void visitFields(FieldVisitor& f) override;
  // As ControlScript2 does: the target only, then the start routine, which adds the zoom itself.
  void followVehicle(Node& vehicle) override;

 protected:
  const ControlValues& controls() const override;
  // The VehicleParent2 on the target.
  VehicleParent* findVehicle(Node& vehicle) const override;
  void adjustStartDistance() override;
  Vector3 inCarLookAngles(float backYaw) const override;
};

}  // namespace airtime
