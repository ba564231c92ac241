// The physics side of a wheel of the second vehicle family (with CarWheelScript2 and WheelEnhance2 capsules):
// the same roles, sizes and grip as CarWheelColScript, with its capsules' WheelEnhance2, its wheel collider and
// its visible side kept in fields. A side-by-side two-wheeler (`singleAxle`) keeps its camber like a car.
#pragma once

#include "wheels/car_wheel_col_script.h"

namespace airtime {

class CarWheelScript2;
class WheelCollider;
class WheelEnhance2;

class CarWheelColScript2 : public CarWheelColScript {
 public:
  Ref<WheelEnhance2> wideEnhance;
  Ref<WheelEnhance2> vertEnhance;
  Ref<WheelCollider> wheelCol;
  Ref<CarWheelScript2> visualScript;

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;
  void onStart() override;

 protected:
  bool handledAsBike(const VehicleParent& vehicle) const override;
};

}  // namespace airtime
