// A simple follow camera: it keeps a world-space offset from the vehicle that grows with speed and with time in
// the air, and looks at the vehicle with a lead along its velocity, tipping down while airborne. The control
// hub sets its target when it creates the first vehicle.
#pragma once

#include "platform/component.h"
#include "platform/node.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

class CameraScript2 : public Component {
 public:
  Ref<Node> target;
  // Bounds of the offset's speed scale.
  float minZoomFactor = 0.5f;
  float maxZoomFactor = 1.5f;
  // Seconds of travel the view leads the vehicle by.
  float lookFactor = 0.2f;
  // From the vehicle to the camera, world axes, metres.
  Vector3 offset{10, 5, -5};
  float maxLookDown = 2.0f;
  float lookDownAmount = 0.0f;
  // Found on target.
  Ref<VehicleParent> vehicleScript;
  // Extra offset scale at full look-down.
  float maxZoom = 1.01f;
  float zoomRate = 0.01f;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kCamera; }
  void onPhysicsStep() override;
};

}  // namespace airtime
