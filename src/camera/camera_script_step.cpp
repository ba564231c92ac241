// The chase camera's physics-step work: the in-car view, the lock decision, the rig's pose, the ground
// clearance and the blend of the camera towards the rig. Each step's work runs once that step's world step
// has moved the car (see the header), at the next physics hook, trigger event or frame hook.
#include <cmath>

#include "camera/camera_script.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

// How far the ground clearance ray looks below the camera, and the most it lifts the camera.
constexpr float kClearance = 3.0f;

}  // namespace

void CameraScript::onPhysicsStep() {
  finishPendingStep();
  fixedDelta = controls().fixedDelta;
  stepPending_ = true;
  pendingStepTime_ = world().time().time();
}

void CameraScript::finishPendingStep() {
  if (!stepPending_) return;
  stepPending_ = false;
  followStep(pendingStepTime_);
}

void CameraScript::followStep(double stepTime) {
  if (!following()) return;
  followPerspective();
  if (pos != 0) {
    rideInCar();
    return;
  }
  setRigActive(true);
  if (node().parent() != nullptr) node().setParent(nullptr);
  decideLock();
  turnFollower();
  follower->setPosition(targetScript->rb->worldCenterOfMass());
  steerUnlockedDirection();
  if (!locked)
    follower->setRotation(lerp(follower->rotation(), look(unlockedDirection, upDirection), lerpSpeed * fixedDelta));
  moveLerp = clamp(std::fabs(camAxis.x) * 10.0f, 1.0f, 10.0f);
  moveCamera(stepTime);
}

void CameraScript::followPerspective() {
  perspective->setPosition(target->position());
  Vector3 ahead = targetScript->norm ? targetScript->norm->forward() : target->forward();
  perspective->setRotation(lerp(perspective->rotation(), look(ahead, target->up()), fixedDelta * 0.1f));
}

void CameraScript::rideInCar() {
  setRigActive(false);
  // A one-wheeler's own frame wobbles; it rides on the steadier ground-aligned frame instead.
  Node* carrier = targetScript->wheels.size() < 2 ? perspective.get() : target.get();
  if (node().parent() != carrier) node().setParent(carrier);
  if (pos == 1)
    node().setLocalPosition(lookForward && !lookBackButton ? targetScript->camForward : targetScript->camBack);
  node().setLocalRotation(lerp(node().localRotation(), euler(inCarLookAngles(lookBackYaw())),
                               inCarBlend(fixedDelta, world().time().timeScale())));
}

// Airborne, tumbling, in water or crashed, the chase view stops following the heading and trails the
// direction of travel instead, unless the player is looking around.
void CameraScript::decideLock() {
  const VehicleParent& v = *targetScript;
  Vector3 spin = v.rb->angularVelocity();
  bool spinning = spin.sqrMagnitude() >= 1.0f;
  bool unsettled = spinning || dot(Vector3::up(), target->up()) <= 0.8f ||
                   std::fabs(v.rb->velocity().y) >= 30.0f || v.inWater || v.crashing;
  bool unlocks = !v.oneGrounded && (lookForward || v.inWater || v.crashing) && unsettled &&
                 (camAxis == Vector2{} || v.crashing || spinning);
  if (unlocks) {
    if (locked) lerpSpeed = 0.0f;
    locked = false;
    moveLerp2 = 1.0f;
    return;
  }
  if (!locked) lerpSpeed = 0.0f;
  locked = true;
  bool snappy = v.oneGrounded || camAxis.x != 0.0f || camAxis.y != 0.0f || lookBackButton ||
                dot(target->forward(), node().forward()) <= 0.7f;
  moveLerp2 = snappy ? 1.0f : 0.2f;
}

// The view rolls with the car where the car allows it (camRoll), except in a crash not caused by a
// "Roll Camera" object; otherwise it keeps world up and follows the heading alone.
void CameraScript::turnFollower() {
  const VehicleParent& v = *targetScript;
  bool rolling = v.camRoll && !(v.crashing && !v.rollCrash);
  if (rolling) {
    upDirection = lerp(upDirection, v.normalAverage, fixedDelta * 0.01f);
    upDirectionLerpless = v.normalAverage;
    Quaternion ground = v.norm ? v.norm->rotation() : target->rotation();
    follower->setRotation(lerp(follower->rotation(), ground, fixedDelta * 0.1f));
  } else {
    upDirection = lerp(upDirection, Vector3::up(), fixedDelta * 0.01f);
    upDirectionLerpless = Vector3::up();
    Quaternion heading = angleAxis(target->eulerAngles().y, Vector3::up());
    follower->setRotation(lerp(follower->rotation(), heading, fixedDelta * 0.1f));
  }
}

void CameraScript::steerUnlockedDirection() {
  Vector3 velocity = targetScript->rb->velocity();
  Vector3 travel = velocity.normalized();
  bool steepAndAlong = std::fabs(dot(travel, Vector3::up())) >= 0.7f && dot(unlockedDirection, travel) >= 0.2f;
  lockDirLerp = steepAndAlong ? 0.01f : 0.1f;
  if (velocity.sqrMagnitude() > 25.0f)
    unlockedDirection = locked ? target->forward() : lerp(unlockedDirection, travel, lockDirLerp * fixedDelta);
}

void CameraScript::moveCamera(double stepTime) {
  const VehicleParent& v = *targetScript;
  if (v.oneGrounded) {
    Vector3 angles = follower2->localEulerAngles();
    angles.x += std::sin(static_cast<float>(stepTime) * 40.0f) * 0.05f * std::min(1.0f, std::fabs(v.forwardSpeed / 80.0f));
    follower2->setLocalEulerAngles(angles);
  }

  // The ground ray keeps the camera out of the ground, only while locked; spikes do not count as ground.
  Node& camera = node();
  float clearance = kClearance;
  RaycastHit hit;
  if (world().physics().raycast(camera.position(), -upDirectionLerpless, hit, kClearance) && locked &&
      hit.collider->node().tag() != "Spikes")
    clearance = hit.distance;
  float push = clamp(kClearance - clearance, 0.0f, kClearance);

  Vector3 from = follower4->inverseTransformPoint(camera.position() + v.normalAverage * push);
  Vector3 to = follower4->localPosition();
  float pace = fixedDelta * v.velMag * moveLerp;
  Vector3 local{lerp(from.x, to.x, followBlend(pace * moveLerp2 * 0.001f)),
                lerp(from.y, to.y, followBlend(pace * moveLerp2 * 0.01f)),
                lerp(from.z, to.z, followBlend(pace * 0.01f))};
  camera.setPosition(follower4->transformPoint(local));

  float pull = mode && camAxis.y != 0.0f ? 0.0f : 0.5f;
  Vector3 sight = follower4->forward() + (target->position() - camera.position()) * push * pull;
  camera.setRotation(lerp(camera.rotation(), look(sight, upDirection),
                          moveLerp2 * followBlend(v.velMag * 0.001f * fixedDelta)));
}

// Water (layer 4) never obstructs, nor do other trigger volumes (end of level, camera switches), which have
// no surface to stop at, nor the camera's own colliders.
void CameraScript::onTriggerStay(Collider& other) {
  finishPendingStep();
  Node& camera = node();
  if (pos != 0 || !target || other.node().layer() == 4 || other.isTrigger()) return;
  if (&other.node() == &camera || other.node().isChildOf(camera)) return;
  Vector3 toCamera = camera.position() - target->position();
  RaycastHit hit;
  if (!other.raycast(target->position(), toCamera, hit, toCamera.magnitude())) return;
  Node& owner = hit.collider ? hit.collider->node() : other.node();
  if (&owner == target.get() || owner.isChildOf(*target)) return;
  camera.setPosition(hit.point);
}

}  // namespace airtime
