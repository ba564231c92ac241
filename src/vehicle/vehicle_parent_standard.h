// The general form of the vehicle controller ("VehicleParent - Standard" in scene files). It differs from the
// touch-served form at the controller's variation points:
// - it reads the named input axes and buttons itself (accel, gas, brake, hand brake, steer and flip, with the
//   axis assist that mixes steer and flip on the ground); the brake axis works the service brake with manual
//   gears too;
// - it shapes every wheel collider's friction curves every physics step;
// - a crash ends as soon as a wheel touches the ground; no wheel impact crashes it, a crash leaves the engine
//   and the controls alone, and no contact of a wheel's friction capsule crashes it;
// - friction capsules touching something push the vehicle along it (climbing and driving along obstacles);
// - its engine sound follows an engine model over four loops (the engine, idle, open and idle-open);
// - it has no clicks, steering wheel, flip counting, upright reset, downhill push or pump, and the fields
//   of those are not among its scene fields.
#pragma once

#include "vehicle/vehicle_parent.h"

namespace airtime {

struct TyreGripInputs;

class VehicleParentStandard : public VehicleParent {
 public:
  // The three engine loops besides `engine`; with it, what the engine needs to count as present.
  Ref<AudioSource> engineIdle;
  Ref<AudioSource> engineOpen;
  Ref<AudioSource> engineIdleOpen;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;

 protected:
  // --- Inputs (vehicle_standard_inputs.cpp) ---
  void readStepControls() override;
  void readFrameControls() override;

  // --- Start (vehicle_standard_setup.cpp) ---
  bool hasEngineSources() const override;
  void prepareWheel(WheelCollider&, const CarWheelColScript&) override {}
  void startDoppler() override;
  bool hasPumpButton() const override { return false; }

  // --- Crashes and contacts (vehicle_standard_contacts.cpp) ---
  void wheelTouchesGround(WheelCollider& wheel) override;
  void wheelGroundedInFrame() override;
  void applyCrashState() override;
  bool contactCrashes(const ContactPoint& first, bool capsule, Vector3 relativeVelocity) const override;
  void pushWithCapsules(const Collision& collision) override;
  bool pushesDownhill() const override { return false; }
  void updateFlipCounter() override {}
  void resetUpright() override {}
  void playFreewheelClicks() override {}

  // --- Tyres (vehicle_standard_tyres.cpp) ---
  void shapeTyreFriction(std::size_t index, WheelCollider& wheel, CarWheelColScript& roles,
                         const WheelHit* hit) override;

  // --- Engine (vehicle_standard_engine_sound.cpp) ---
  void updateEngineSound() override;

  // The friction of what a wheel or capsule touches: 2 × its material's, or the mean grip of another vehicle's
  // wheel; kept from the last wheel that touched something this step.
  float surfaceFactor(const Collider& touched) const;

 private:
  void readNamedControls();
  void keepLoopsInStep();
  TyreGripInputs tyreGripInputs(WheelCollider& wheel, const CarWheelColScript& roles) const;

  // The ground's friction under the last wheel that touched something in this physics step.
  float surface_ = 1.0f;
};

}  // namespace airtime
