// The controller of the vehicle the player drives: one class for every layout (one-wheeler, bike, car, truck,
// tank). It sits on the vehicle's root node next to its rigid body, turns the control values into motor, brake
// and steer values on the wheel colliders, and adds the assisting forces and torques that keep the vehicle
// controllable. The wheels, the chase camera and the display read its public fields by name.
//
// Timers and rates are in the control hub's units: `delta` is game milliseconds per frame, `fixedDelta` is
// hundredths of a second per physics step.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "input/control_values.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/node.h"
#include "platform/physics.h"

namespace airtime {

class CameraScript;
class CarWheelColScript;
class TouchButton;
class ParticleSystem;
class WheelCollider;
struct FillContext;
struct WheelHit;

class VehicleParent : public Component {
 public:
  // --- Configuration: drivetrain and steering ---
  std::vector<Ref<Node>> wheels;  // wheel collider nodes; their count decides the layout rules
  float maxDrive = 60.0f;
  float forceMaxSpeed = 0.0f;
  float gearLength = 1.0f;
  int maxGears = 6;
  int gear = 1;
  bool autoShift = true;
  int shiftDelay = 20;
  float brake = 1.0f;
  float brakeFactor = 1.0f;
  float maxSteer = 30.0f;
  float steerSpeed = 1.0f;
  bool crabSteer = false;
  bool susCenterOfMass = true;
  Vector3 startCenterOfMass;
  float centerOfMassOffset = 0.0f;
  bool hasEngine = true;
  bool ignition = true;
  bool canSink = true;
  float sinkSpeed = 1.0f;
  float density = 1.0f;
  bool ai = false;

  // --- Configuration: air, crash and boost ---
  float flipDegrees = 270.0f;
  bool stopFlip = true;
  float downForceFactor = 1.0f;
  float flipOverFactor = 1.0f;
  bool avoidRollOver = true;
  float gravityFactor = 4.0f;
  bool canCrash = true;
  float hitDieSpeed = 10.0f;
  bool canBoost = true;
  int boostType = 0;
  float boost = 1.0f;
  float tempBoost = 1.0f;
  float boostBurnRate = 1.0f;
  float boostFillRate = 1.0f;
  float boostPower = 0.3f;
  std::vector<Ref<Node>> boostFlames;  // the nodes of the exhaust flame emitters
  float boostFlameScaleFactor = 0.65f;

  // --- Configuration: sound and visuals ---
  Ref<AudioSource> engine;
  Ref<AudioSource> boostSnd;
  Ref<AudioSource> boostStartSource;
  Ref<AudioClip> boostStartSnd;
  Ref<AudioClip> boostEndSnd;
  Ref<AudioSource> reverseSnd;
  Ref<AudioSource> hitSource;
  std::vector<Ref<AudioClip>> hits;
  Ref<AudioSource> crashSnd;
  Ref<AudioSource> spinWhoosh;
  std::vector<Ref<AudioClip>> clickSnds;
  Ref<AudioSource> clickSource;
  float clickTimeSet = 200.0f;
  float clickFactor = 1.0f;
  float minPitch = 0.5f;
  float maxPitch = 1.5f;
  float pitchT = 0.0f;
  Vector3 engineDirection = Vector3::forward();
  bool bilateralEngineSound = false;
  float volumeFactor = 1.0f;
  Ref<Node> sparks;  // the node of the body-scrape spark emitter
  Ref<Node> shadow;  // the node of the blob-shadow projector
  Ref<Node> steeringWheel;
  std::vector<Ref<Collider>> undertrayColliders;
  std::vector<Ref<Collider>> frictionColliders;
  Ref<Node> camFollow;
  Vector3 camForward;
  Vector3 camBack;
  float camZoom = 0.0f;
  float camAngleChange = 0.0f;
  bool debugTeleport = true;
  bool resetRotation = true;
  bool axisAssist = true;

  // --- Control values ---
  float accelInput = 0.0f;
  float gasInput = 0.0f;
  float brakeInput = 0.0f;  // stored negated, -1..0
  float steerInput = 0.0f;
  float verticalInput = 0.0f;
  bool boostButton = false;
  bool boostButtonDown = false;
  bool boostButtonUp = false;
  bool boostButtonPrev = false;
  float ebrakeInput = 0.0f;
  bool ebrakeButton = false;
  bool ebrakeButtonDown = false;
  bool ebrakePrev = false;
  float accelConstant = 0.0f;
  float brakeConstant = 0.0f;

  // --- State: motion ---
  float velMag = 0.0f;
  float angVelMag = 0.0f;
  Vector3 angVel;
  Vector3 speedConstant;
  Vector3 crabConstant;
  float forwardSpeed = 0.0f;
  float sideSpeed = 0.0f;
  float upSpeed = 0.0f;
  Vector3 otherVelocity;
  float normalDot = 0.0f;
  float upDot = 0.0f;
  float rightDot = 0.0f;
  float forwardDot = 0.0f;
  float spawnTime = 0.0f;
  float lastValidYPos = 0.0f;

  // --- State: ground contact ---
  bool allGrounded = false;
  bool allDrivenGrounded = false;
  bool oneDrivenGrounded = false;
  bool oneGrounded = false;
  bool wasGrounded = false;
  bool onlyOneGrounded = false;
  bool oneEBrakeGrounded = false;
  bool steerGrounded = false;
  bool inAirPrev = false;
  bool allWheelsPopped = false;
  bool balanceGrounded = false;
  float groundedTimer = 0.0f;
  Vector3 normalAverage;
  Vector3 lastNormal;
  float susMax = 0.0f;
  float averageWheelRadius = 0.0f;
  float averageSusDistance = 0.0f;
  bool stopBrake = false;
  float ebrakeTimer = 0.0f;

  // --- State: drivetrain ---
  float drive = 0.0f;
  float maxSpeed = 0.0f;
  float tempMaxSpeed = 0.0f;
  float driveFactor = 0.0f;
  float wheelTorque = 0.0f;
  float steer = 0.0f;
  float tempSteer = 0.0f;
  float targetSteer = 0.0f;
  bool shifting = false;
  int shiftDir = 0;
  float shiftTimer = 0.0f;
  bool wantsToBeOn = false;  // the engine wish that ToggleIgnition flips on a vehicle that can sink

  // --- State: air and balance ---
  Vector3 flip;
  float maxFlipSpeed = 0.0f;
  float flipAmount = 0.0f;
  int flips = 0;
  float horFlipAxis = 0.0f;
  float vertFlipAxis = 0.0f;
  float rollFlipAxis = 0.0f;
  Vector3 targetLean;
  float turnVar = 0.0f;
  float bikeTurn = 0.0f;
  float driftTorque = 0.0f;
  float downForce = 0.0f;
  float initialAngularDrag = 0.0f;
  float rotDot = 0.0f;
  float prevRotDot = 0.0f;
  Vector3 angVelRelative;

  // --- State: boost ---
  bool wantsToBoost = false;
  bool boosting = false;
  float boostStopTime = 0.0f;
  int boostChain = 0;
  float initialBoostPower = 0.0f;
  float boostFlameScale = 0.0f;

  // --- State: crash and contact ---
  bool crashing = false;
  bool rollCrash = false;
  bool colliding = false;
  float colTime = 0.0f;
  bool camRoll = false;
  bool inWater = false;
  float initialDensity = 0.0f;

  // --- State: stunts ---
  bool drifting = false;
  bool driftingActual = false;
  float driftTimer = 0.0f;
  float endDriftTimer = 0.0f;
  float driftDist = 0.0f;
  float score = 0.0f;
  float tempScore = 0.0f;
  float airTimer = 0.0f;
  float airDistance = 0.0f;
  float airHeight = 0.0f;
  float leaveAirTime = 0.0f;
  Vector3 leaveAirPos;

  // --- State: sound ---
  float engineTime = 0.0f;
  float targetPitch = 0.0f;
  float tempPitch = 0.0f;
  float pitchLerp = 0.0f;
  float camDot = 0.0f;
  float clickTime = 0.0f;
  float slip = 0.0f;

  // --- Auxiliary ---
  Ref<Node> crabby;  // follows the steer angle: the frame speeds are measured in with crab steering
  Ref<Node> tempCrab;
  Ref<Node> norm;  // aligned with the ground under the wheels
  Ref<Node> tempNorm;
  std::shared_ptr<PhysicMaterial> fricMat;  // made at creation; scene files cannot set a material
  std::vector<Ref<WheelCollider>> wheelColliders;
  Vector3 groundedCenterOfMass;
  Vector3 initialShadowPos;
  float groundedShadowNearClip = 0.0f;
  float groundedShadowFarClip = 0.0f;
  float initialShadowAspect = 0.0f;
  float fixedDelta = 0.0f;
  float delta = 0.0f;
  Ref<RigidBody> rb;

  // This form's fields: the shared ones and those of clicks, flip counting, the wheel-impact crash, the
  // steering wheel, the upright reset and the stored body.
  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kVehicle; }

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onDestroy() override;
  void onDisable() override;
  void onContactBegin(const Collision& collision) override;
  void onContactStay(const Collision& collision) override;
  void onContactEnd(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Recounts the driven wheels into driveFactor; scene logic calls it after changing which wheels drive.
  void RecalculateDriveFactor();
  // Flips the engine wish (a vehicle that can sink, whose frame update derives the engine from it) or the
  // engine itself.
  void ToggleIgnition();
  // Doppler level of every sound source of the vehicle and its wheels.
  void SetDoppler(float level);
  // Pushes a vehicle that rolls down a slope along the world's forward axis.
  void AddSpeed();

  // The pump impulse of the on-screen "PumpButton": a kick forward and up along the world's axes.
  void offset();
  // Drops the jump and the drift in progress without banking them, for a vehicle that is put somewhere else
  // (back at the spawn point, upright, or back from a fall out of the world): its next jump starts where it
  // next leaves the ground.
  void DropStunts();
  // The lean a one- or two-wheeler balances towards; the frame update calls it after it aligns `norm`.
  virtual void updateTargetLean();

 protected:
  // The fields every form of the controller has.
  void visitSharedFields(FieldVisitor& f);

  // --- Variation points for the controller's variants ---
  // The shared control values this vehicle follows (the second vehicle family has a hub of its own).
  virtual const ControlValues& controls() const;
  // Control values at the start of a physics step and of a frame, when the player drives (`ai` is false).
  virtual void readStepControls();
  virtual void readFrameControls();
  // Whether the vehicle has the engine sound sources it needs to count as having an engine.
  virtual bool hasEngineSources() const;
  // Start-time set-up of one wheel collider after it is measured.
  virtual void prepareWheel(WheelCollider& wheel, const CarWheelColScript& roles);
  // The Doppler level set at start.
  virtual void startDoppler();
  // A wheel found on the ground in the contact pass of the physics step: here, a wheel that meets a face hard
  // crashes.
  virtual void wheelTouchesGround(WheelCollider& wheel);
  // After motor, brake and hand brake are set on a wheel; hit is null when the wheel touches nothing.
  virtual void shapeTyreFriction(std::size_t index, WheelCollider& wheel, CarWheelColScript& roles,
                                 const WheelHit* hit);
  // What being crashed (or not) does to the engine, the controls and the body, at the end of the step.
  virtual void applyCrashState();
  virtual bool pushesDownhill() const { return true; }
  // Whether the on-screen "PumpButton" kicks this vehicle.
  virtual bool hasPumpButton() const { return true; }
  // The rules written for cars (more than 2 wheels) and for bikes (exactly 2).
  virtual bool carLayout() const { return wheels.size() > 2; }
  virtual bool bikeLayout() const { return wheels.size() == 2; }
  virtual bool usesGroundedCenterOfMass() const { return susCenterOfMass && oneGrounded; }
  // The chase camera on camFollow, if there is one.
  virtual CameraScript* chaseCamera() const;
  // The frame time the steer angle follows its target with.
  virtual float steerFollowDelta() const { return delta; }

  RigidBody* body() const;

  // --- Frame update: variation points (engine sound, clicks, steering wheel, recovery, stunts, boost) ---
  // The engine sound while the engine runs: here the pitch follows the coasting rule and the clip restarts
  // while coasting; the reverse whine comes with it.
  virtual void updateEngineSound();
  // The reverse whine, in gear -1.
  void playReverseSound();
  // Puts a tilted vehicle back on its wheels at the last height it drove at.
  virtual void resetUpright();
  // A wheel found on the ground when the frame update refreshes the contact flags.
  virtual void wheelGroundedInFrame() {}
  virtual void turnSteeringWheel();
  virtual void playFreewheelClicks();

  // --- Air control and contacts: variation points ---
  // Counts whole flips while in the air.
  virtual void updateFlipCounter();
  // Whether the air torques that stop unwanted rotation act (a dive control may replace them).
  virtual bool airStopRulesApply() const { return true; }
  // Tips the nose along the flight path while in the air.
  virtual void alignWithFlightPath(RigidBody& body);
  // Whether a body contact that begins crashes the vehicle; capsule: some contact is a wheel's friction capsule.
  virtual bool contactCrashes(const ContactPoint& first, bool capsule, Vector3 relativeVelocity) const;
  // At the end of a persisting contact: forces from the wheels' friction capsules on what they touch.
  virtual void pushWithCapsules(const Collision&) {}
  // Whether the service brake holds this wheel against its motion this step (hand-brake wheels excepted while
  // the hand brake acts); the physics step's rule, after the hand brake's inputs of the step are known.
  bool brakedAgainstMotion(WheelCollider& wheel, const CarWheelColScript& roles) const;

 private:
  // Physics step, by concern.
  void deriveControlEdges();
  void alignGroundNode();
  void countDownTimers();
  void updateSoundDistance();
  void applyDownForce(RigidBody& body);
  void updateParkingHold(Vector3 velocity);
  void resetContactFlags();
  void findGroundContacts();
  // The ground-contact flags that the physics step and the frame update both derive from the wheels.
  void clearContactFlags();
  void countWheelContact(const CarWheelColScript& roles, bool grounded);
  void driveWheels(RigidBody& body);
  void driveWheel(std::size_t index, WheelCollider& wheel, CarWheelColScript& roles, Vector3& runningNormal,
                  RigidBody& body);
  void setWheelTorques(WheelCollider& wheel, const CarWheelColScript& roles, bool grounded);
  void applyDriftTorque(RigidBody& body);
  void applySteeringAssists(RigidBody& body);
  void switchEngine(bool on);

  // Drivetrain.
  void updateSpeedLimit();
  void updateSinking();
  void updateSteerLimit();
  void integrateDrive();
  void selectGear();
  void finishShift();
  void updateWheelTorque();

  // Frame update, by concern.
  void serveRecoveryCommands();
  void teleportToSpawn();
  void switchEngineSounds();
  void placeShadow();
  void updateWheelspin();
  void scoreAir();
  // The jump in progress ends unbanked.
  void dropJump();
  void scoreDrift();
  void refreshContactFlags();
  // Boost: upkeep, press, release and start before the drivetrain; burn, sounds and flames after the scoring.
  void startOrStopBoost();
  void keepDriftBoostMeters();
  void readBoostWish();
  void startBoost();
  void stopBoost();
  void burnBoost();
  void continueBoostChain();
  void playBoostStartSound();
  void pushAlongGround(float impulse);
  void updateBoostFlames();
  void fillBoostFromAir(float airValue);
  void fillBoostFromDrift(float driftValue);
  void fillBoostFromLanding();
  FillContext boostFillContext() const;

  // Physics step, in the air and for balance.
  void applyAirControl(RigidBody& body);
  void readAirInput();
  void balanceOnGround(RigidBody& body);
  void balanceBike(RigidBody& body, Vector3 lean);
  void balanceOneWheeler(RigidBody& body, Vector3 lean);
  void driveBike(RigidBody& body);
  void updateAngularDrag(RigidBody& body);
  void rollBackFromSide(RigidBody& body);
  void applySlowBikeTurn(RigidBody& body);
  void applyExtraGravity(RigidBody& body);
  void playSpinSound(RigidBody& body);
  Node& groundFrame() const { return norm ? *norm : node(); }

  // Contacts.
  // A wheel touches the ground now: as the controller last saw it, or as the wheels found it in this step.
  bool wheelOnGround() const;
  void playImpactSound(const ContactPoint& first, Vector3 relativeVelocity);
  void knockWheel(const ContactPoint& first, Vector3 relativeVelocity);
  ParticleSystem* sparkEmitter() const;
  // The node the sparks hang from, moved to where the body touches.
  Node* sparkHolder() const;

  // The pump impulse's subscription to the "PumpButton" touch button, dropped when the vehicle goes.
  void subscribeToPumpButton();
  Ref<TouchButton> pumpButton_;
  HandlerId pumpHandler_ = 0;
  // How many of the body's colliders are inside water volumes.
  int waterTouches_ = 0;

  // True while the engine is off because a crash switched it off.
  bool engineStoppedByCrash_ = false;
  // Whether a wheel touched the ground in the last physics step.
  bool groundedInLastStep_ = false;
  // Whether the vehicle has stood on the ground since it was created or put somewhere: only then does leaving
  // the ground start a jump, measured from where it left. A fall from the spawn point is no jump.
  bool groundedSincePlaced_ = false;
  // Set when the vehicle is put somewhere until its wheels have looked for the ground there: what they report
  // until then is of the place it left.
  bool wheelsReportOldPlace_ = false;
  // The hardest speed of a wheel into its ground in the last physics step, and in this one so far.
  float lastStepImpact_ = 0.0f;
  float stepImpact_ = 0.0f;
};

}  // namespace airtime
