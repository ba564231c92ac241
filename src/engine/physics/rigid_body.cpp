/*
 * Binds the scene's rigid body fields to a Bullet body held in state_. Enabling hands the
 * component to the physics world of its scene and disabling takes it out. Setters store their
 * value first and then pass it on: mass, gravity and constraints through applyBodySettings, the
 * kinematic flag and centre of mass through the world's shapeChangedOf. Velocities are read from
 * the Bullet body while there is one and from the stored copy otherwise, while forces need a live,
 * non-kinematic body and are dropped without one.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/physics_state.h"

namespace airtime {
namespace {

btVector3 freeAxes(std::uint32_t constraints, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  // Bullet multiplies motion by these factors, so 1 leaves an axis free and 0 freezes it: with
  // just the y bit set the result is (1, 0, 1).
  return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f};
}

// A push or a new speed wakes a sleeping body (Bullet leaves sleeping bodies where they are).
void wake(btRigidBody& b, const btVector3& change) {
  if (!change.isZero()) b.activate();
}

}  // namespace

RigidBody::RigidBody() : state_(std::make_unique<State>()) {}
RigidBody::~RigidBody() = default;

void RigidBody::visitFields(FieldVisitor& f) {
  field(f, "mass", mass_, kAboveZero);
  field(f, "drag", drag_);
  field(f, "angularDrag", angularDrag_);
  field(f, "useGravity", useGravity_);
  field(f, "isKinematic", kinematic_);
  field(f, "maxAngularVelocity", maxAngularVelocity_);
  int constraints = static_cast<int>(constraints_);
  field(f, "constraints", constraints);
  constraints_ = static_cast<std::uint32_t>(constraints);
}

void RigidBody::onEnable() { BulletPhysics::of(world()).addBody(*this); }

void RigidBody::onDisable() {
  if (state_->physics) state_->physics->removeBody(*this);
}

void applyBodySettings(RigidBody& body) {
  btRigidBody* b = body.state().body.get();
  if (!b) return;
  // A sleeping body would not respond to new settings, such as gravity switched on, until
  // something woke it.
  b->activate();
  if (!body.isKinematic()) {
    btVector3 inertia(0, 0, 0);
    // The cast relies on the body's shape being a compound. With no child shapes the inertia stays
    // zero, which Bullet stores as zero inverse inertia, so torques cannot turn the body.
    if (b->getCollisionShape() && static_cast<btCompoundShape*>(b->getCollisionShape())->getNumChildShapes() > 0)
      b->getCollisionShape()->calculateLocalInertia(body.mass(), inertia);
    b->setMassProps(body.mass(), inertia);
    // setMassProps changes the inertia in the body's own axes alone; this carries it over to the
    // world axes that torques use.
    b->updateInertiaTensor();
  }
  if (body.useGravity()) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    if (body.state().physics) b->setGravity(toBt(body.state().physics->gravity()));
  } else {
    // The flag stops the world from giving the body gravity, but a gravity it already holds would
    // go on pulling, hence the zero below.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  std::uint32_t c = body.constraints();
  b->setLinearFactor(freeAxes(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
  b->setAngularFactor(freeAxes(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
}

void RigidBody::setMass(float kg) {
  // Bullet treats zero mass as an immovable body, so 0 and negative values become 1e-7.
  mass_ = std::max(kg, 1e-7f);
  applyBodySettings(*this);
}

void RigidBody::setUseGravity(bool use) {
  useGravity_ = use;
  applyBodySettings(*this);
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (state_->physics) state_->physics->shapeChangedOf(*this);
}

void RigidBody::setConstraints(std::uint32_t constraints) {
  constraints_ = constraints;
  applyBodySettings(*this);
}

Vector3 RigidBody::velocity() const {
  return state_->body ? fromBt(state_->body->getLinearVelocity()) : state_->velocity;
}

void RigidBody::setVelocity(Vector3 v) {
  state_->velocity = v;
  if (!state_->body) return;
  // Frozen axes have factor 0 and drop out here, whereas the stored copy keeps the full v. The
  // wake test must come before the new speed is set, as it compares against the old one.
  btVector3 velocity = toBt(v) * state_->body->getLinearFactor();
  wake(*state_->body, velocity - state_->body->getLinearVelocity());
  state_->body->setLinearVelocity(velocity);
}

Vector3 RigidBody::angularVelocity() const {
  return state_->body ? fromBt(state_->body->getAngularVelocity()) : state_->angularVelocity;
}

void RigidBody::setAngularVelocity(Vector3 w) {
  state_->angularVelocity = w;
  if (!state_->body) return;
  btVector3 velocity = toBt(w) * state_->body->getAngularFactor();
  wake(*state_->body, velocity - state_->body->getAngularVelocity());
  state_->body->setAngularVelocity(velocity);
}

void RigidBody::setCenterOfMass(Vector3 local) {
  if (centerOfMassSet_ && local == centerOfMass_) return;  // set every step by some vehicles
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  if (state_->physics) state_->physics->shapeChangedOf(*this);
}

void RigidBody::resetCenterOfMass() {
  centerOfMassSet_ = false;
  if (state_->physics) state_->physics->shapeChangedOf(*this);
}

Vector3 RigidBody::worldCenterOfMass() const {
  return state_->body ? fromBt(state_->body->getCenterOfMassPosition()) : node().transformPoint(centerOfMass());
}

Vector3 RigidBody::pointVelocity(Vector3 worldPoint) const {
  if (!state_->body) return state_->velocity;
  // Bullet wants the offset from the centre of mass in world axes and returns v + w × r: 2 rad/s
  // at 0.5 m square to the axis adds 1 m/s.
  return fromBt(state_->body->getVelocityInLocalPoint(toBt(worldPoint) - state_->body->getCenterOfMassPosition()));
}

// The next step sees the node moved and puts the body there (a kinematic body travels there smoothly).
void RigidBody::movePosition(Vector3 position) { node().setPosition(position); }

void RigidBody::moveRotation(Quaternion rotation) { node().setRotation(rotation); }

void RigidBody::addForce(Vector3 force, ForceMode mode) {
  btRigidBody* b = state_->body.get();
  if (!b || kinematic_) return;
  wake(*b, toBt(force));
  // Forces act over the step, impulses change the velocity at once. The mass-free modes multiply
  // by mass to cancel Bullet's division: a VelocityChange of 3 on 2 kg is an impulse of 6, which
  // gives 3 m/s.
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(toBt(force * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(toBt(force * mass_)); break;
  }
}

void RigidBody::addRelativeForce(Vector3 localForce, ForceMode mode) {
  addForce(node().transformDirection(localForce), mode);
}

void RigidBody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  btRigidBody* b = state_->body.get();
  if (!b || kinematic_) return;
  wake(*b, toBt(force));
  btVector3 arm = toBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(force), arm); break;
    case ForceMode::Acceleration: b->applyForce(toBt(force * mass_), arm); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(force), arm); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * mass_), arm); break;
  }
}

void RigidBody::addTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* b = state_->body.get();
  if (!b || kinematic_) return;
  btVector3 t = toBt(torque);
  wake(*b, t);
  if (mode == ForceMode::VelocityChange) {
    b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
    return;
  }
  if (mode == ForceMode::Acceleration) {
    // Turns the body at the given rate whatever its inertia.
    const btMatrix3x3& inverseInertia = b->getInvInertiaTensorWorld();
    // Zero inverse inertia, as applyBodySettings leaves for a body without shapes, cannot be
    // inverted. Otherwise its inverse is the inertia I, and a torque of I·a turns the body with
    // acceleration a.
    if (std::abs(inverseInertia.determinant()) < 1e-20f) return;
    t = inverseInertia.inverse() * t;
  }
  if (mode == ForceMode::Impulse) b->applyTorqueImpulse(t);
  else b->applyTorque(t);
}

void RigidBody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
  addTorque(node().transformDirection(localTorque), mode);
}

}  // namespace airtime
