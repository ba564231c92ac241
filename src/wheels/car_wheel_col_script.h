// The physics side of one wheel, on its wheel collider node: the wheel's roles (steered, driven, hand brake,
// mirrored), its tyre and rim sizes, its grip and camber. The vehicle's physics step and the wheel's other
// components read and write these fields. At start it fits the sizes to the wheel collider, remembers the
// scene values that crab steering and tyre pops override, and sizes the two friction capsules.
#pragma once

#include "platform/component.h"
#include "platform/node.h"
#include "platform/physics.h"

namespace airtime {

class VehicleParent;

class CarWheelColScript : public Component {
 public:
  Ref<Node> visualWheel;  // the visible wheel, with its CarWheelScript
  bool steered = false;
  bool driven = false;
  bool invert = false;  // mounted mirrored: motor torque and visual steering take the other sign
  bool inverseSteer = false;
  bool ebrake = false;
  bool initialSteered = false;
  bool initialInverseSteer = false;
  float camber = 0.0f;  // degrees
  float caster = 0.0f;
  Ref<CapsuleCollider> wideCol;
  Ref<CapsuleCollider> vertCol;
  float grip = 1.0f;
  float sideGrip = 1.0f;
  float initialGrip = 1.0f;
  float initialSideGrip = 1.0f;
  float wideFric = 1.0f;
  float initialRadius = 0.0f;
  float poppedRadius = 0.0f;
  float width = 0.0f;     // tyre half-width
  float rimWidth = 0.0f;  // rim half-width

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kWheel; }
  void onStart() override;
  void onPhysicsStep() override;

 protected:
  // Whether the vehicle is handled as a bike (its wheels start without camber).
  virtual bool handledAsBike(const VehicleParent& vehicle) const;

 private:
  void sizeCapsules(float radius);
};

}  // namespace airtime
