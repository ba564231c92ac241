// The visible side of one wheel, on the wheel's visible node: its spin and steering, skid detection, skid
// marks and screech, sparks, tyre pops and visual suspension. This holds its data; the vehicle reads
// `popped`, `doesSkid` and the sound sources, the wheel set-up finds the vehicle through `carScript()`.
#pragma once

#include <vector>

#include "input/control_values.h"
#include "platform/audio.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/node.h"
#include "platform/quaternion.h"
#include "platform/wheel_collider.h"

namespace airtime {

class CarWheelColScript;
class Mesh;
class SparkScript;
class VehicleParent;
class WheelCollider;
struct WheelHit;

class CarWheelScript : public Component {
 public:
  float delta = 0.0f;
  float fixedDelta = 0.0f;
  Ref<WheelCollider> wheelCol;
  float steerDelta = 0.0f;
  Ref<Node> car;  // the vehicle's root node
  bool skidding = false;
  bool doesSkid = true;
  Ref<Node> curMark;
  std::vector<Vector3> tireVerts;
  std::vector<int> tireTris;
  std::vector<Vector2> tireuv;
  std::vector<Color> tireCol;
  float skidTimer = 0.0f;
  Ref<Node> curTireObj;
  bool curuv = false;
  int alphaLength = 0;
  bool fading = false;
  float slip = 0.0f;
  float forwardSkid = 0.0f;
  Ref<AudioSource> screech;
  Ref<AudioClip> screechClip;
  float targetPitch = 1.0f;
  float width = 0.0f;
  float wheelRot = 0.0f;
  float wheelLerp = 0.0f;
  float wheelLerpAmount = 0.0f;
  Ref<CarWheelColScript> wheelScript;
  Ref<VehicleParent> carScript2;
  int suspensionType = 0;
  float camberFactor = 0.0f;
  bool isSmooth = false;
  bool popped = false;
  float poppedRadius = 0.0f;
  Ref<Node> tire;
  float dirDot = 1.0f;
  Vector3 normDir;
  Vector3 normQuat;
  Ref<Node> spark;  // the node of the rim spark emitter
  Ref<SparkScript> sparkScr;
  Vector3 sparkPos;
  Quaternion sparkRot;  // scene files have no rotation fields; the wheel computes it
  Ref<AudioSource> popSound;
  Ref<AudioSource> hitSnd;
  std::vector<Ref<AudioClip>> tireSnd;
  Ref<AudioClip> rimSnd;
  Ref<AudioClip> rimScrape;
  bool wasGrounded = false;
  float airTime = 0.0f;
  float compression = 0.0f;
  Ref<Node> spring;
  Ref<Node> swingSpring;
  bool isUpdate = false;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kWheel; }

  // The vehicle's controller on `car`, looked up once and kept while it lives.
  virtual VehicleParent* carScript();

  // --- Behaviour: spin, steering and skid detection every physics step; suspension, camber, sparks and
  // the landing thump every second frame; the tyre pop and its repair ---
  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;

  // Pops the tyre once: the wheel runs on its rim until FixTire. Needs `tire` and `popSound`.
  void PopTire();
  // Repairs a popped tyre: radius, capsules, grip and the tyre object come back.
  void FixTire();

  // --- Skid marks and tyre screech (car_wheel_marks.cpp, car_wheel_screech.cpp) ---
  Ref<Mesh> tireMesh;  // the mesh of curMark; made at run time, so no scene field

  // The end of the physics step, once `slip` and `skidding` are decided for it (hit: this step's ground hit):
  // while skidding, screech and grow or follow the mark; otherwise hand a finished mark over to its own fade.
  void updateSkidMark(const WheelHit& hit);

 protected:
  // --- Variation points for the wheel variants ---
  // The shared control values this wheel follows.
  virtual const ControlValues& controls() const;
  // The spin target of a wheel that turns (|rpm| > 1) and is not held by the hand brake.
  virtual void followSimulatedSpin(float rpm, bool grounded);
  // Whether the vehicle is handled as a car (3 or more wheels): only then may brake torque make the wheel skid
  // and the visual camber laws act.
  virtual bool handledAsCar(const VehicleParent& vehicle) const;
  // A new skid mark has just been made for this wheel.
  virtual void markStarted(Node&) {}
  // The fields of every wheel family (the visual side's data without its vehicle cache and spring parts).
  void visitSharedFields(FieldVisitor& f);
  // Whether this frame does the visual work (every second frame).
  virtual bool takesFrame();
  // The visible wheel's height and compression, on the ground and in the air.
  virtual void placeOnSuspension(const WheelHit& hit);
  virtual void hangInTheAir();
  virtual void moveSpringParts(const VehicleParent& vehicle);
  void stopSparks(bool clearParticles);
  // The distance from the wheel collider's node down to the ground it touches (a ray against that collider
  // alone, as long as the suspension and the wheel); false when the ray misses it.
  bool distanceToGround(const WheelHit& hit, float& distance) const;
  // The burnout rule of the variant wheels, in place of following the rpm (car_wheel_burnout.cpp).
  void followBurnout(float rpm, bool grounded);

  // This step's ground hit; all zero when the wheel touches nothing.
  WheelHit groundHit_;

 private:
  // Physics step, by concern.
  void updateSpinTarget(const VehicleParent& vehicle, bool grounded, bool handBrakeHeld);
  void spinAndSteer(const VehicleParent& vehicle);
  void decideSkidding(const VehicleParent& vehicle, bool grounded, bool handBrakeHeld);
  // Frame update, by concern.
  void throwSparks(const VehicleParent& vehicle, const WheelHit& hit);
  void applyCamberLaw();
  void alignCapsules();
  void playLandingThump(const VehicleParent& vehicle);
  // Tyre pop and repair: the capsules' sizes, the vertical one's height on the wheel, their bounce.
  struct CapsuleSizes {
    float wideHeight, vertHeight, wideRadius, vertRadius, vertY, bounciness;
  };
  void resizeCapsules(const CapsuleSizes& sizes);
  // Skid marks and screech, by concern.
  void addMarkSegment(const WheelHit& hit);
  void startMark(const WheelHit& hit);
  void extendMark(const WheelHit& hit);
  void followWheel(const WheelHit& hit);
  void finishMark();
  void resetMark();
  void writeMarkMesh();
  // A cross-section of the strip, both edges, in the mark's axes.
  void addMarkPair(const WheelHit& hit);
  Vector3 markBase(const WheelHit& hit, Vector3 offset);
  Vector3 markAcross(const WheelHit& hit) const;
  void screechWhileSkidding();
  void silenceScreech();
};

}  // namespace airtime
