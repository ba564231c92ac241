// The visible side of a wheel of the second vehicle family (on VehicleParent2 vehicles, with CarWheelColScript2,
// WheelEnhance2 and SparkScript2). It differs from CarWheelScript in that:
// - it follows the burnout rule: a wheel spinning under torque shows the torque, slowly, and skids under
//   throttle;
// - a side-by-side two-wheeler (`singleAxle`) counts as a car for the brake skid and the camber laws;
// - it works on every frame, sitting the wheel on the ground without compression, spring parts or a local z
//   shift;
// - it keeps its vehicle and its capsules' WheelEnhance2 in plain fields, and the current skid mark's
//   TireMarkScript and mesh holder beside the mark.
#pragma once

#include "wheels/car_wheel_script.h"

namespace airtime {

class MeshFilter;
class TireMarkScript;
class VehicleParent2;
class WheelEnhance2;

class CarWheelScript2 : public CarWheelScript {
 public:
  Ref<TireMarkScript> curMarkScript;
  Ref<MeshFilter> curMarkMesh;
  Ref<WheelEnhance2> wideEnhance;
  Ref<WheelEnhance2> vertEnhance;
  // The vehicle's controller on `car`; set at start, or when a partner asks for it first.
  Ref<VehicleParent2> vehicle;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  VehicleParent* carScript() override;

 protected:
  const ControlValues& controls() const override;
  void followSimulatedSpin(float rpm, bool grounded) override { followBurnout(rpm, grounded); }
  bool handledAsCar(const VehicleParent& vehicle) const override;
  bool takesFrame() override { return true; }
  void placeOnSuspension(const WheelHit& hit) override;
  void hangInTheAir() override;
  void moveSpringParts(const VehicleParent&) override {}
  void markStarted(Node& mark) override;
};

}  // namespace airtime
