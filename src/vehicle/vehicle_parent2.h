// The controller of the second vehicle family ("VehicleParent2"), whose scenes run ControlScript2. It is the
// standard controller, with its crash, contact and engine rules, except that:
// - its inputs come from ControlScript2's touch values (accelerator, brake, e-brake, steering) and its steering
//   follows its target on the hub's unscaled frame time;
// - it keeps its template's tyre friction curves;
// - a two-wheeler whose wheels sit side by side (`singleAxle`, found at start) is handled as a car;
// - a `kickstand` leans it on a stand, and a bike leans into its steering and pedals;
// - `diveFactor` > 0 tips the nose along the flight path in place of the stop torques in the air;
// - it caches its wheels' colliders and scripts at start, and follows the chase camera `camScript`.
#pragma once

#include <vector>

#include "vehicle/vehicle_parent_standard.h"

namespace airtime {

class CameraScript_2;
class CarWheelColScript2;
class CarWheelScript2;

class VehicleParent2 : public VehicleParentStandard {
 public:
  std::vector<Ref<WheelCollider>> wheelCols;
  std::vector<Ref<CarWheelColScript2>> wheelColScripts;
  std::vector<Ref<CarWheelScript2>> wheelScripts;
  bool singleAxle = false;
  bool kickstand = false;
  float diveFactor = 0.0f;
  Ref<CameraScript_2> camScript;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void updateTargetLean() override;

 protected:
  const ControlValues& controls() const override;
  void readStepControls() override;
  void readFrameControls() override;
  void shapeTyreFriction(std::size_t, WheelCollider&, CarWheelColScript&, const WheelHit*) override {}
  bool carLayout() const override;
  bool bikeLayout() const override;
  bool usesGroundedCenterOfMass() const override;
  CameraScript* chaseCamera() const override;
  float steerFollowDelta() const override;
  bool airStopRulesApply() const override { return diveFactor == 0.0f; }
  void alignWithFlightPath(RigidBody& body) override;

 private:
  void readHubControls();
  void cacheWheels();
  // Two wheels whose mounts stand apart across the vehicle.
  bool wheelsSideBySide() const;
  Vector3 bikeLean() const;
};

}  // namespace airtime
