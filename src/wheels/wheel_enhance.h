// One friction capsule of a wheel (the wide or the vertical one), on a child node of the wheel collider: it
// gives the wheel a solid shape with a material of its own that grips only while the player brakes.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/node.h"
#include "platform/physics.h"

namespace airtime {

class WheelEnhance : public Component {
 public:
  Ref<Node> car;  // the vehicle's root node, set by the wheel's set-up
  std::shared_ptr<PhysicMaterial> mat;  // this capsule's own material; scene files cannot set a material
  float poppedRadius = 0.0f;
  float poppedHeight = 0.0f;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kWheel; }
};

}  // namespace airtime
