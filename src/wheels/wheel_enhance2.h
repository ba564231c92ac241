// A friction capsule of a wheel of the second vehicle family. Its material bounces more (0.5) and its grip
// follows the vehicle's gears and brakes: a hand-brake wheel's capsules grip while the hand brake is held, and
// on a manual-gear vehicle every capsule grips in proportion to the brake axis; otherwise they slide freely.
#pragma once

#include "wheels/wheel_enhance.h"

namespace airtime {

class CarWheelColScript2;
class VehicleParent2;
class WheelCollider;

class WheelEnhance2 : public WheelEnhance {
 public:
  Ref<CarWheelColScript2> wheelColScript;
  Ref<WheelCollider> wheelCol;
  Ref<VehicleParent2> carScript;  // set by the wheel's set-up at its start

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;
  void attachToVehicle(CarWheelScript& visual) override;

 protected:
  float bouncinessAtCreation() const override { return 0.5f; }
  CapsuleFriction stepFriction(const CarWheelColScript& roles) const override;
};

}  // namespace airtime
