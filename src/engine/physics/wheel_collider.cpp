// The wheel in the scene: each step it sweeps its tyre down from its node, and pushes its body (and a moving
// ground body back) with the suspension and tyre forces of the wheel model.
//
// The suspension's top is the node's point at the collider's center; the wheel's centre hangs below it along the
// node's down axis by up to suspensionDistance. The sweep is a sphere of the wheel's radius, so the tyre rides
// up a kerb rather than dropping into it; it starts one radius above the top, so a wheel pushed in past its full
// travel still finds the ground (and reads fully in) instead of starting inside it. A rolling tyre also sweeps
// ahead along its motion for one step, so a steep face it drives into is met as it touches, not once it is inside.
#include "platform/wheel_collider.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/wheel_model.h"

namespace airtime {

struct WheelCollider::WheelState {
  BulletPhysics* physics = nullptr;  // set while the wheel is in the world
  float angularVelocity = 0.0f;      // rad/s, positive rolling forward
  float spinAngle = 0.0f;            // degrees about the wheel's axle
  float hang = 0.0f;                 // how far the centre sits below the suspension's top, m
  bool grounded = false;
  // How far the tyre has crept while gripping (see PatchMotion), m.
  float forwardCreep = 0.0f;
  float sidewaysCreep = 0.0f;
  WheelHit hit;
};

namespace {

// Creep beyond this is forgotten rather than won back: the tyre has let go.
constexpr float kMaxCreep = 0.05f;

// The mass a push at a point of the body meets along a direction, 1 / (1/m + (r × d)·I⁻¹(r × d)): less than the
// body's mass, as the body also turns. Split evenly between the wheels pushing at once, the wheels together never
// count on more of the body than there is, so between them they cannot overshoot.
float pointMass(const RigidBody& body, Vector3 point, Vector3 direction, int wheelsSharing) {
  const btRigidBody* b = body.state().body.get();
  if (!b || b->getInvMass() <= 0.0f) return 0.0f;
  btVector3 arm = (toBt(point) - b->getCenterOfMassPosition()).cross(toBt(direction));
  btVector3 turn = (b->getInvInertiaTensorWorld() * arm) * b->getAngularFactor();
  float compliance = b->getInvMass() + arm.dot(turn);
  return 1.0f / (compliance * static_cast<float>(wheelsSharing));
}

WheelSpec specOf(const WheelCollider& w) {
  return {w.radius, w.mass, w.wheelDampingRate, w.motorTorque, w.brakeTorque, w.forwardFriction, w.sidewaysFriction};
}

// The body's wheels on the ground, this one among them: they share its mass and its weight.
int wheelsSharing(const WheelCollider& self, const RigidBody& body) {
  int sharing = 1;
  for (const WheelCollider* other : body.state().wheels)
    if (other != &self && other->isGrounded()) ++sharing;
  return sharing;
}

// Pushes the body off the ground it touches, and the ground back if it moves; fills in the contact and gives the
// wheel's spin after the step. `touching` is the share of the step the tyre is on that ground (below 1 when it
// only meets it during the step): the pushes last that long, the contact reports the full load.
float pressOn(const WheelCollider& wheel, WheelCollider::WheelState& w, RigidBody& body, const RaycastHit& ground,
              float step, float touching) {
  Node& n = wheel.node();
  Vector3 up = n.up();
  Vector3 normal = ground.normal;
  RigidBody* groundBody = ground.collider->attachedRigidBody();
  if (groundBody == &body) groundBody = nullptr;
  Vector3 velocity = body.pointVelocity(ground.point);
  if (groundBody) velocity -= groundBody->pointVelocity(ground.point);
  float reach = std::max(wheel.suspensionDistance, 0.0f);
  float load = suspensionForce(wheel.suspensionSpring, reach, reach - w.hang, -dot(velocity, normal));
  body.addForceAtPosition(normal * (load * touching), ground.point);
  if (groundBody) groundBody->addForceAtPosition(normal * -(load * touching), ground.point);

  // The tyre's directions lie in the ground's plane, turned by the steering.
  Vector3 forward = projectOnPlane(angleAxis(wheel.steerAngle, up) * n.forward(), normal).normalized();
  Vector3 sideways = cross(normal, forward);
  TyreStep tyre;
  // Touching without pressing, the tyre has no grip: the wheel spins as in the air.
  tyre.angularVelocity = stepAirborneWheel(specOf(wheel), w.angularVelocity, step);
  if (load > 0.0f && forward != Vector3{}) {
    int sharing = wheelsSharing(wheel, body);
    Vector3 weight = body.useGravity() ? w.physics->gravity() * (body.mass() / static_cast<float>(sharing)) : Vector3{};
    Vector3 pushPoint = ground.point + up * wheel.forceAppPointDistance;
    PatchMotion patch{dot(velocity, forward),
                      dot(velocity, sideways),
                      dot(weight, forward),
                      dot(weight, sideways),
                      pointMass(body, pushPoint, forward, sharing),
                      pointMass(body, pushPoint, sideways, sharing),
                      w.forwardCreep,
                      w.sidewaysCreep};
    tyre = stepGroundedWheel(specOf(wheel), w.angularVelocity, patch, step);
    Vector3 tyreForce = (forward * tyre.forwardForce + sideways * tyre.sidewaysForce) * touching;
    body.addForceAtPosition(tyreForce, pushPoint);
    if (groundBody) groundBody->addForceAtPosition(-tyreForce, ground.point);
  }
  if (tyre.gripping) {
    w.forwardCreep = clamp(w.forwardCreep + tyre.forwardSlip * step, -kMaxCreep, kMaxCreep);
    w.sidewaysCreep = clamp(w.sidewaysCreep + tyre.sidewaysSlip * step, -kMaxCreep, kMaxCreep);
  } else {
    w.forwardCreep = w.sidewaysCreep = 0.0f;
  }
  w.hit = {ground.point, normal, forward, sideways, load, tyre.forwardSlip, tyre.sidewaysSlip, ground.collider};
  return tyre.angularVelocity;
}

// A surface meets the tyre head-on only this much more than the ground under it before it counts as one the
// tyre runs into (the cosine of the angle between the motion and the reversed normal; 0.1 is about 6°).
constexpr float kOncomingMargin = 0.1f;

// What a rolling tyre runs into in this step: the sphere swept from the wheel's centre along the way that point
// of the body moves in the step. The suspension's sweep straight down meets a steep face only once the tyre is
// deep in it, after the body's solid parts have already struck it; swept forward, the tyre meets it first, in the
// step it touches. Only surfaces met more head-on than the ground under the wheel count, so rolling on or along
// that ground finds nothing, and nor does rolling over a seam flush with it (tiles, a road laid on the grass). A wheel in the air is left to the suspension's sweep, which looks the way it falls.
// `touching` gets the share of the step left once the tyre touches.
bool runsInto(BulletPhysics& physics, const RigidBody& body, Vector3 centre, float radius, const RaycastHit& under,
              float step, RaycastHit& ahead, float& touching) {
  Vector3 velocity = body.pointVelocity(centre);
  float travel = velocity.magnitude() * step;
  if (radius <= 0.0f || travel <= 1e-5f) return false;
  Vector3 direction = velocity.normalized();
  float approach = std::max(-dot(under.normal, direction), 0.0f);
  if (!physics.castOncoming(centre, direction, travel, radius, approach + kOncomingMargin, under, &body, ahead))
    return false;
  touching = clamp01(1.0f - ahead.distance / travel);
  return true;
}

}  // namespace

WheelCollider::WheelCollider() : wheel_(std::make_unique<WheelState>()) {}
WheelCollider::~WheelCollider() = default;

bool WheelCollider::isGrounded() const { return wheel_->grounded; }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  hit = wheel_->hit;
  return wheel_->grounded;
}

float WheelCollider::rpm() const { return rpmFromAngularVelocity(wheel_->angularVelocity); }

void WheelCollider::worldPose(Vector3& position, Quaternion& rotation) const {
  Node& n = node();
  position = n.transformPoint(center()) - n.up() * wheel_->hang;
  rotation = n.rotation() * angleAxis(steerAngle, Vector3::up()) * angleAxis(wheel_->spinAngle, Vector3::right());
}

float WheelCollider::compression() const {
  if (suspensionDistance <= 0.0f) return wheel_->grounded ? 1.0f : 0.0f;
  return clamp01(1.0f - wheel_->hang / suspensionDistance);
}

// The spring and the friction curves are flat fields: "spring", "damper", "targetPosition", then
// "forwardExtremumSlip" ... "forwardStiffness" and the same for "sideways".
void WheelCollider::visitFields(FieldVisitor& f) {
  Collider::visitFields(f);
  field(f, "radius", radius);
  field(f, "suspensionDistance", suspensionDistance);
  field(f, "mass", mass);
  field(f, "wheelDampingRate", wheelDampingRate);
  field(f, "forceAppPointDistance", forceAppPointDistance);
  field(f, "spring", suspensionSpring.spring);
  field(f, "damper", suspensionSpring.damper);
  field(f, "targetPosition", suspensionSpring.targetPosition);
  field(f, "forwardExtremumSlip", forwardFriction.extremumSlip);
  field(f, "forwardExtremumValue", forwardFriction.extremumValue);
  field(f, "forwardAsymptoteSlip", forwardFriction.asymptoteSlip);
  field(f, "forwardAsymptoteValue", forwardFriction.asymptoteValue);
  field(f, "forwardStiffness", forwardFriction.stiffness);
  field(f, "sidewaysExtremumSlip", sidewaysFriction.extremumSlip);
  field(f, "sidewaysExtremumValue", sidewaysFriction.extremumValue);
  field(f, "sidewaysAsymptoteSlip", sidewaysFriction.asymptoteSlip);
  field(f, "sidewaysAsymptoteValue", sidewaysFriction.asymptoteValue);
  field(f, "sidewaysStiffness", sidewaysFriction.stiffness);
  field(f, "motorTorque", motorTorque);
  field(f, "brakeTorque", brakeTorque);
  field(f, "steerAngle", steerAngle);
}

void WheelCollider::onEnable() {
  Collider::onEnable();
  wheel_->physics = &BulletPhysics::of(world());
  wheel_->physics->addWheel(*this);
}

void WheelCollider::onDisable() {
  if (wheel_->physics) wheel_->physics->removeWheel(*this);
  *wheel_ = WheelState{};
  Collider::onDisable();
}

void WheelCollider::simulate(float step) {
  WheelState& w = *wheel_;
  Node& n = node();
  Vector3 up = n.up();
  RigidBody* body = attachedRigidBody();
  float reach = std::max(suspensionDistance, 0.0f);
  float r = std::max(radius, 0.0f);
  Vector3 top = n.transformPoint(center());
  RaycastHit ground;
  w.grounded = body && body->isActiveAndEnabled() &&
               w.physics->castWheel(top + up * r, -up, reach + r, r, body, ground);
  float hang = w.grounded ? clamp(ground.distance - r, 0.0f, reach) : reach;
  // A face the tyre runs into in this step is its ground from the step it touches, pressed for the rest of it.
  RaycastHit ahead;
  float touching = 1.0f;
  if (w.grounded && runsInto(*w.physics, *body, top - up * hang, r, ground, step, ahead, touching)) ground = ahead;
  if (w.grounded) {
    w.hang = hang;
    w.angularVelocity = pressOn(*this, w, *body, ground, step, touching);
  } else {
    w.hang = reach;
    w.hit = {};
    w.angularVelocity = stepAirborneWheel(specOf(*this), w.angularVelocity, step);
  }
  w.spinAngle = wrapAngle360(w.spinAngle + w.angularVelocity * step * kRad2Deg);
}

}  // namespace airtime
