// The chase camera on the main camera node: it trails the followed vehicle (chase view, `pos` 0) or rides in
// it (in-car view, `pos` 1). The vehicle reads `target` and `pos`.
//
// The chase view hangs on a rig of four empty nodes chained as parent and child: `follower` stands at the
// vehicle's centre of mass and turns with its heading (or, unlocked, its direction of travel), `follower2`
// carries the pitch and the look-around yaw, `follower3` the distance backwards, `follower4` a second pitch of
// the line of sight. The camera itself is not parented there: each physics step it moves part of the way
// towards `follower4`. `perspective` follows the vehicle's ground-aligned heading and carries the camera in the
// in-car view of vehicles with fewer than two wheels.
//
// A physics step's camera work waits for that step's physics world step, so the camera is placed against the
// car's pose after the step that moved it, the pose the frame shows; it runs at the next physics hook, trigger
// event or frame hook, whichever comes first. Rates are in the control hub's units (`delta` milliseconds,
// `fixedDelta` hundredths of a second).
#pragma once

#include "camera/camera_rules.h"
#include "flow/vehicle_follower.h"
#include "input/control_values.h"
#include "platform/component.h"
#include "platform/node.h"

namespace airtime {

class Camera;
class VehicleParent;

class CameraScript : public Component, public VehicleFollower {
 public:
  float delta = 0.0f;
  float fixedDelta = 0.0f;
  Ref<Node> target;  // the vehicle followed
  bool mode = false;  // orbit mode of the chase view
  int pos = 0;        // 0 chase view, 1 in-car view
  bool locked = true;  // follows the vehicle's heading (true) or its direction of travel (false)
  float distance = 9.0f;
  float initialDistance = 0.0f;
  float initialFOV = 0.0f;
  float boostFOV = 80.0f;
  float angle = 25.0f;
  float angle2 = -15.0f;
  float modeAngle = 135.0f;
  float modeAngle2 = 40.0f;
  float inCarAngle = 60.0f;
  Ref<Node> follower;
  Ref<Node> follower2;
  Ref<Node> follower3;
  Ref<Node> follower4;
  Ref<Node> perspective;
  Ref<Node> tempFollow;
  Ref<Node> tempFollow2;
  Ref<Node> tempFollow3;
  Ref<Node> tempFollow4;
  Ref<Node> tempPerspective;
  float lerpSpeed = 0.0f;
  Vector3 upDirection;
  Vector3 upDirectionLerpless;
  Vector3 unlockedDirection;
  float lockDirLerp = 0.0f;
  float moveLerp = 1.0f;
  float moveLerp2 = 1.0f;
  bool lookForward = true;
  bool wantsLookForward = true;
  Ref<VehicleParent> targetScript;
  Vector2 camAxis;
  bool lookBackButton = false;
  bool lookBackButtonDown = false;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kCamera; }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  // The obstruction volume: a solid collider between the vehicle and the camera pulls the camera in front of it.
  void onTriggerStay(Collider& other) override;

  // The start routine: builds the rig around `target` (nothing without one). The vehicle menu runs it again
  // after pointing the camera at a new vehicle.
  void startFollowing();
  // Points the camera at a vehicle that has just appeared, as the vehicle menu does: target, the vehicle's
  // zoom added to the distance, then the start routine. A vehicle already followed is left as it is.
  void followVehicle(Node& vehicle) override;
  // Runs the camera work of a physics step that is still waiting for it now; the hooks call it first thing.
  void finishPendingStep();

 protected:
  // --- Variation points for the camera of the second vehicle family ---
  // The shared control values it reads.
  virtual const ControlValues& controls() const;
  // The controller of the vehicle on target.
  virtual VehicleParent* findVehicle(Node& vehicle) const;
  // At start, before the vehicle's angle change is added.
  virtual void adjustStartDistance() {}
  // The Euler angles the in-car view turns towards; `backYaw` is 180 while looking back, else 0.
  virtual Vector3 inCarLookAngles(float backYaw) const;

 private:
  // Frame work, in order.
  void readLookInput();
  void followDistance();
  void setRigAngles();
  void lookBack();
  void toggleViews();
  // Physics-step work, against the vehicle's pose after the world step.
  void followStep(double stepTime);
  void followPerspective();
  void rideInCar();
  void decideLock();
  void turnFollower();
  void steerUnlockedDirection();
  void moveCamera(double stepTime);

  bool following() const;
  float lookBackYaw() const { return lookForward && !lookBackButton ? 0.0f : 180.0f; }
  Camera* lens() const;
  void setRigActive(bool active);

  // A physics step whose camera work has not run yet, and the game time it ran at.
  bool stepPending_ = false;
  double pendingStepTime_ = 0.0;
};

}  // namespace airtime
