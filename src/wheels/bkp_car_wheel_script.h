// An alternative visible side for the wheels of a main-controller vehicle ("BKP_CarWheelScript"), used by a
// scene in place of CarWheelScript. It follows the burnout rule (a wheel spinning under torque shows the
// torque, slowly, and skids under throttle), keeps its vehicle in a plain field, and works on every frame with
// its own suspension look: compression straight from the ground distance, a spring that only drops and a
// swing arm that rises with compression.
#pragma once

#include "wheels/car_wheel_script.h"

namespace airtime {

class BKP_CarWheelScript : public CarWheelScript {
 public:
  void visitFields(FieldVisitor& f) override;
  void onStart() override;

 protected:
  void followSimulatedSpin(float rpm, bool grounded) override { followBurnout(rpm, grounded); }
  bool takesFrame() override { return true; }
  void placeOnSuspension(const WheelHit& hit) override;
  void hangInTheAir() override;
  void moveSpringParts(const VehicleParent& vehicle) override;
};

}  // namespace airtime
