// One friction capsule of a wheel (the wide or the vertical one), on a child node of the wheel collider: it
// gives the wheel a solid shape with a material of its own that grips only while the player brakes.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "wheels/wheel_rules.h"

namespace airtime {

class CarWheelColScript;
class CarWheelScript;

class WheelEnhance : public Component {
 public:
  Ref<Node> car;  // the vehicle's root node, set by the wheel's set-up
  std::shared_ptr<PhysicMaterial> mat;  // this capsule's own material; scene files cannot set a material
  float poppedRadius = 0.0f;
  float poppedHeight = 0.0f;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kWheel; }
  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;

  // Sets the material's friction from the wheel's grip as it is now (again after a tyre pop or repair).
  void applyGrip();
  // Told by the wheel's set-up at its start which vehicle the capsule belongs to.
  virtual void attachToVehicle(CarWheelScript& visual);

 protected:
  // --- Variation points for the capsules of the second vehicle family ---
  virtual float bouncinessAtCreation() const { return 0.2f; }
  // The friction this physics step, from the wheel's set-up and the controls.
  virtual CapsuleFriction stepFriction(const CarWheelColScript& roles) const;

 private:
  // The wheel's grip times its tyre-width factor, halved.
  float gripFriction() const;
};

}  // namespace airtime
