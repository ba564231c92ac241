#include "engine/physics/bullet_physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log/printable.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/shapes.h"
#include "engine/physics/sphere_cast.h"
#include "engine/scene/scene_runtime.h"
#include "platform/log.h"
#include "platform/wheel_collider.h"

namespace airtime {
namespace {

// Collision groups: which kinds of object meet which.
enum Group : int {
  kDynamicGroup = 1,
  kStaticGroup = 2,
  kKinematicGroup = 4,
  kStaticTriggerGroup = 8,
  kMovingTriggerGroup = 16,
  kWheelProbeGroup = 32,
};
constexpr int kAllGroups = 63;

// The hit of one of Bullet's closest-hit results, whose fraction runs along a probe `length` long.
template <class Result>
RaycastHit closestHit(const Result& result, float length, Collider* collider) {
  return {fromBt(result.m_hitPointWorld), fromBt(result.m_hitNormalWorld).normalized(),
          result.m_closestHitFraction * length, collider};
}

int maskOf(int group) {
  switch (group) {
    case kStaticGroup: return kDynamicGroup | kMovingTriggerGroup;
    case kKinematicGroup: return kDynamicGroup | kStaticTriggerGroup | kMovingTriggerGroup;
    case kStaticTriggerGroup: return kDynamicGroup | kKinematicGroup | kMovingTriggerGroup | kWheelProbeGroup;
    // A wheel's tyre meets trigger volumes only: the wheel itself finds its ground.
    case kWheelProbeGroup: return kStaticTriggerGroup | kMovingTriggerGroup;
    default: return kAllGroups;
  }
}

// A hit this close to the start of a ray means the ray began inside the collider, which rays ignore.
constexpr float kStartsInside = 1e-4f;
// Below this sliding speed a contact grips with static friction.
constexpr float kStaticFrictionSpeed = 0.1f;

Collider* colliderOf(const btCollisionObject* object, int childIndex) {
  auto* link = static_cast<const ObjectLink*>(object->getUserPointer());
  return link ? link->colliderAt(childIndex) : nullptr;
}

const RigidBody* bodyOf(const btCollisionObject* object) {
  auto* link = static_cast<const ObjectLink*>(object->getUserPointer());
  if (!link) return nullptr;
  return link->body ? link->body : (link->collider ? link->collider->attachedRigidBody() : nullptr);
}

void combineMaterials(btManifoldPoint& point, const Collider& a, const Collider& b, float slidingSpeed) {
  const PhysicMaterial& ma = a.material();
  const PhysicMaterial& mb = b.material();
  bool sliding = slidingSpeed > kStaticFrictionSpeed;
  point.m_combinedFriction = combine(sliding ? ma.dynamicFriction : ma.staticFriction, ma.frictionCombine,
                                     sliding ? mb.dynamicFriction : mb.staticFriction, mb.frictionCombine);
  point.m_combinedRestitution = combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}

float slidingSpeedAt(const btManifoldPoint& point, const btCollisionObject* a, const btCollisionObject* b) {
  auto velocityAt = [](const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* body = btRigidBody::upcast(o);
    return body ? body->getVelocityInLocalPoint(p - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
  };
  btVector3 relative = velocityAt(a, point.getPositionWorldOnA()) - velocityAt(b, point.getPositionWorldOnB());
  btVector3 normal = point.m_normalWorldOnB;
  return (relative - normal * relative.dot(normal)).length();
}

bool onContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
  Collider* a = colliderOf(w0->getCollisionObject(), index0);
  Collider* b = colliderOf(w1->getCollisionObject(), index1);
  if (a && b) combineMaterials(point, *a, *b, slidingSpeedAt(point, w0->getCollisionObject(), w1->getCollisionObject()));
  return true;
}

// What rays and wheel sweeps may hit: solid objects (never triggers) that do not belong to an ignored body.
bool solidAndNotIgnored(const btBroadphaseProxy* proxy, const RigidBody* ignore) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  return !ignore || bodyOf(object) != ignore;
}

// Nearest hit of a ray, skipping triggers, other layers, an ignored body and colliders the ray starts in.
class RayFilter : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayFilter(const btVector3& from, const btVector3& to, std::uint32_t layerMask, const RigidBody* ignore)
      : ClosestRayResultCallback(from, to), layerMask_(layerMask), ignore_(ignore), length_((to - from).length()) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return solidAndNotIgnored(proxy, ignore_) && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(r.m_collisionObject, child);
    if (!c || !(layerMask_ & (1u << c->node().layer())) || r.m_hitFraction * length_ < kStartsInside)
      return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  Collider* collider = nullptr;

 private:
  std::uint32_t layerMask_;
  const RigidBody* ignore_;
  float length_;
};

}  // namespace

// What a sweep along the ground knows of it: a point of it, which way is up from it, how high above it a
// contact counts as level with it, and the physics that probes for the normal of a collider's face under a point.
struct SweepFloor {
  btVector3 point;
  Vector3 up;
  float height;
  BulletPhysics& physics;

  std::optional<btVector3> faceUnder(const Collider& collider, const btVector3& at) const {
    RaycastHit face;
    if (!physics.raycastCollider(collider, fromBt(at) + up * BulletPhysics::kFaceProbe, up * -1.0f,
                                 2.0f * BulletPhysics::kFaceProbe, face))
      return std::nullopt;
    return toBt(face.normal);
  }
};

namespace {

// Nearest hit of a sweep, skipping triggers and an ignored body; with a `minApproach`, also every surface whose
// normal meets the sweep's direction less head-on than that (the cosine of the angle between the direction and
// the reversed normal). With a floor, a contact level with the ground takes the normal of the face under it: a
// sphere meeting the edge where two colliders lie flush reports the way from the edge to its centre, a fold
// the ground does not have, while the foot of a ramp keeps its slope.
class SweepFilter : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepFilter(const btVector3& from, const btVector3& to, const RigidBody* ignore,
              std::optional<float> minApproach = std::nullopt, const SweepFloor* floor = nullptr)
      : ClosestConvexResultCallback(from, to), ignore_(ignore), minApproach_(minApproach), floor_(floor) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return solidAndNotIgnored(proxy, ignore_) && ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(r.m_hitCollisionObject, child);
    if (!c) return m_closestHitFraction;
    if (!normalInWorldSpace)
      r.m_hitNormalLocal = r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (floor_ && (r.m_hitPointLocal - floor_->point).dot(toBt(floor_->up)) < floor_->height) {
      if (auto face = floor_->faceUnder(*c, r.m_hitPointLocal)) r.m_hitNormalLocal = *face;
    }
    if (minApproach_) {
      btVector3 direction = m_convexToWorld - m_convexFromWorld;
      if (r.m_hitNormalLocal.fuzzyZero() || direction.fuzzyZero() ||
          -r.m_hitNormalLocal.normalized().dot(direction.normalized()) <= *minApproach_)
        return m_closestHitFraction;
    }
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  Collider* collider = nullptr;

 private:
  const RigidBody* ignore_;
  std::optional<float> minApproach_;
  const SweepFloor* floor_;
};

// A collider's own object that is solid scenery (see DynamicsWorld::addScenery), not a trigger or a wheel's tyre.
bool isScenery(const btCollisionObject& object) {
  int flags = object.getCollisionFlags();
  return (flags & btCollisionObject::CF_STATIC_OBJECT) && !(flags & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// The live rigid body a collider moves with, if any.
RigidBody* hostBody(const Collider& c) {
  RigidBody* body = c.attachedRigidBody();
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

bool unscaled(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (n->localScale() != Vector3::one()) return false;
  return true;
}

// A collider's pose in its body's frame (position and rotation, no scale), the body frame being its node's.
// Under an unscaled body node it is the collider's local poses from its node up to the body's, composed: exact,
// where going through world poses would wobble by a rounding error as the body turns, and a wobbling child would
// be rebuilt (and its body kept awake) every step.
btTransform poseInBody(const Collider& c, const RigidBody& body) {
  Node& bodyNode = body.node();
  if (unscaled(bodyNode)) {
    Vector3 position = c.center();
    Quaternion rotation;
    const Node* n = &c.node();
    for (; n && n != &bodyNode; n = n->parent()) {
      position = n->localPosition() + n->localRotation() * scale(n->localScale(), position);
      rotation = n->localRotation() * rotation;
    }
    if (n) return toBt(position, rotation);
  }
  Quaternion inverse = bodyNode.rotation().inverse();
  Vector3 center = c.node().transformPoint(c.center());
  return toBt(inverse * (center - bodyNode.position()), inverse * c.node().rotation());
}

btTransform ownPose(const Collider& c) { return toBt(c.node().transformPoint(c.center()), c.node().rotation()); }

}  // namespace

BulletPhysics::BulletPhysics()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get())) {
  world_->setGravity(btVector3(0, -9.81f, 0));
  world_->setForceUpdateAllAabbs(false);
  gContactAddedCallback = onContactAdded;
}

BulletPhysics::~BulletPhysics() {
  for (Collider* c : colliders_) removeOwnObject(*c);
  for (RigidBody* b : bodies_) removeBodyObject(*b);
}

Vector3 BulletPhysics::gravity() const { return fromBt(world_->getGravity()); }

void BulletPhysics::setGravity(Vector3 gravity) {
  world_->setGravity(toBt(gravity));
  for (RigidBody* b : bodies_)
    if (b->state().body && b->useGravity()) b->state().body->setGravity(toBt(gravity));
  wakeBodies();
}

// --- Membership ---

void BulletPhysics::addBody(RigidBody& body) {
  body.state().physics = this;
  bodies_.push_back(&body);
  layoutDirty_ = true;
  wheelsChanged_ = true;
}

void BulletPhysics::removeBody(RigidBody& body) {
  removeBodyObject(body);
  for (Collider* c : body.state().link.children) {
    c->state().body = nullptr;
    c->state().childIndex = -1;
  }
  body.state().link.children.clear();
  body.state().wheels.clear();
  body.state().physics = nullptr;
  std::erase(bodies_, &body);
  layoutDirty_ = true;
  wheelsChanged_ = true;
}

void BulletPhysics::addCollider(Collider& collider) {
  collider.state().physics = this;
  collider.state().shapeDirty = true;
  colliders_.push_back(&collider);
  layoutDirty_ = true;
}

void BulletPhysics::removeCollider(Collider& collider) {
  events_.forget(collider);
  removeOwnObject(collider);
  Collider::State& s = collider.state();
  if (s.body) {
    // The body's compound points at this collider's shape, which may be freed before the next step: take
    // the body out of Bullet now; it is rebuilt without the collider at the next step.
    removeBodyObject(*s.body);
    s.body->state().shape.reset();
  }
  s.body = nullptr;
  s.childIndex = -1;
  s.physics = nullptr;
  std::erase(colliders_, &collider);
  layoutDirty_ = true;
}

void BulletPhysics::addWheel(WheelCollider& wheel) {
  wheels_.push_back(&wheel);
  wheelsChanged_ = true;
}

void BulletPhysics::removeWheel(WheelCollider& wheel) {
  std::erase(wheels_, &wheel);
  wheelsChanged_ = true;
}

void BulletPhysics::assignWheels() {
  std::uint64_t layout = scene_ ? scene_->layoutVersion() : 0;
  if (!wheelsChanged_ && layout == wheelsLayout_) return;
  for (RigidBody* b : bodies_) b->state().wheels.clear();
  for (WheelCollider* w : wheels_) {
    RigidBody* body = w->attachedRigidBody();
    if (body && body->state().physics == this) body->state().wheels.push_back(w);
  }
  wheelsChanged_ = false;
  wheelsLayout_ = layout;
}

void BulletPhysics::shapeChanged(Collider& collider) {
  collider.state().shapeDirty = true;
  layoutDirty_ = true;
}

void BulletPhysics::shapeChangedOf(RigidBody& body) {
  body.state().centerOfMassDirty = true;
  layoutDirty_ = true;
}

// --- Building Bullet objects ---

void BulletPhysics::removeOwnObject(Collider& collider) {
  Collider::State& s = collider.state();
  if (s.object) {
    noteChange(*s.object);
    if (isScenery(*s.object))
      world_->removeScenery(*s.object);
    else
      world_->removeCollisionObject(s.object.get());
  }
  s.object.reset();
  if (s.poseWatched && scene_) scene_->unwatchPose(collider.node());
  s.poseWatched = false;
  std::erase(movingObjects_, &collider);
  std::erase(staticObjects_, &collider);
}

void BulletPhysics::removeBodyObject(RigidBody& body) {
  RigidBody::State& s = body.state();
  if (!s.body) return;
  // Remember the motion so a rebuilt body carries on as it was.
  s.velocity = fromBt(s.body->getLinearVelocity());
  s.angularVelocity = fromBt(s.body->getAngularVelocity());
  noteChange(*s.body);
  world_->removeRigidBody(s.body.get());
  s.body.reset();
}

void BulletPhysics::buildOwnObject(Collider& c) {
  Collider::State& s = c.state();
  removeOwnObject(c);
  if (s.shapeDirty || !s.shape) {
    buildShape(c, s, meshShapes_);
    s.shapeDirty = false;
  }
  if (!s.shape) return;
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setWorldTransform(ownPose(c));
  s.link = ObjectLink{};
  s.link.collider = &c;
  s.object->setUserPointer(&s.link);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  int group;
  bool moving = c.isTrigger() && c.attachedRigidBody() != nullptr;
  if (c.isTrigger()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    group = moving ? kMovingTriggerGroup : kStaticTriggerGroup;
    // Awake, so that the wheels' tyres (asleep, see placeWheelProbes) still meet them.
    s.object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    group = kStaticGroup;
    // Asleep: Bullet leaves its bounding box alone until pushStaticPoses moves it.
    s.object->setActivationState(ISLAND_SLEEPING);
  }
  s.object->setCollisionFlags(flags);
  if (isScenery(*s.object))
    world_->addScenery(*s.object, group, maskOf(group));
  else
    world_->addCollisionObject(s.object.get(), group, maskOf(group));
  if (!c.isTrigger()) noteChange(*s.object);
  if (moving) {
    movingObjects_.push_back(&c);
  } else {
    staticObjects_.push_back(&c);
    if (scene_) scene_->watchPose(c.node());
    s.poseWatched = scene_ != nullptr;
  }
}

void BulletPhysics::placeWheelProbes() {
  for (WheelCollider* wheel : wheels_) {
    Collider::State& s = wheel->state();
    if (wheel->radius <= 0.0f) {
      removeOwnObject(*wheel);
      continue;
    }
    if (!s.object) {
      s.shape = std::make_unique<btSphereShape>(wheel->radius);
      s.object = std::make_unique<btCollisionObject>();
      s.object->setCollisionShape(s.shape.get());
      s.link = ObjectLink{};
      s.link.collider = wheel;
      s.object->setUserPointer(&s.link);
      s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Asleep, so that Bullet does not recompute the box this places every step; awake triggers meet it.
      s.object->setActivationState(ISLAND_SLEEPING);
      world_->addCollisionObject(s.object.get(), kWheelProbeGroup, maskOf(kWheelProbeGroup));
    }
    auto& sphere = static_cast<btSphereShape&>(*s.shape);
    if (sphere.getRadius() != wheel->radius) sphere.setUnscaledRadius(wheel->radius);
    Vector3 centre;
    Quaternion turn;
    wheel->worldPose(centre, turn);
    s.object->setWorldTransform(toBt(centre, turn));
    world_->updateSingleAabb(s.object.get());
  }
}

void BulletPhysics::buildBody(RigidBody& body) {
  RigidBody::State& s = body.state();
  removeBodyObject(body);
  s.shape = std::make_unique<btCompoundShape>();
  s.link.body = &body;

  // Centre of mass: set by hand, or the volume-weighted middle of the colliders.
  Vector3 weighted;
  float volume = 0.0f;
  for (Collider* c : s.link.children) {
    float v = shapeVolume(*c);
    weighted += fromBt(poseInBody(*c, body).getOrigin()) * v;
    volume += v;
  }
  s.autoCenterOfMass = volume > 0.0f ? weighted / volume : Vector3{};
  Vector3 com = body.centerOfMass();
  btTransform shift(btQuaternion::getIdentity(), toBt(-com));
  for (std::size_t i = 0; i < s.link.children.size(); ++i) {
    Collider* c = s.link.children[i];
    c->state().childIndex = static_cast<int>(i);
    s.shape->addChildShape(shift * poseInBody(*c, body), c->state().shape.get());
  }
  s.centerOfMassDirty = false;

  float mass = body.isKinematic() ? 0.0f : body.mass();
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f && s.shape->getNumChildShapes() > 0) s.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, body.isKinematic() ? &s.motion : nullptr, s.shape.get(), inertia);
  info.m_linearDamping = 0.0f;   // drag is ours: 1 / (1 + drag × step)
  info.m_angularDamping = 0.0f;
  s.body = std::make_unique<btRigidBody>(info);
  Node& n = body.node();
  btTransform pose = toBt(n.position() + n.rotation() * com, n.rotation());
  s.body->setWorldTransform(pose);
  s.motion.target = pose;
  s.writtenPosition = n.position();
  s.writtenRotation = n.rotation();
  s.body->setUserPointer(&s.link);
  // A loose body that has come to rest sleeps until something touches, pushes or moves it (see wakeBodies); a
  // kinematic one stays awake, so that what rests on it is carried along.
  s.body->setActivationState(body.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  int flags = s.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (body.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  s.body->setCollisionFlags(flags);
  int group = body.isKinematic() ? kKinematicGroup : kDynamicGroup;
  world_->addRigidBody(s.body.get(), group, maskOf(group));
  noteChange(*s.body);
  s.body->setLinearVelocity(toBt(s.velocity));
  s.body->setAngularVelocity(toBt(s.angularVelocity));
  applyBodySettings(body);
}

void BulletPhysics::wakeBodies() {
  for (RigidBody* b : bodies_)
    if (b->state().body) b->state().body->activate();
}

void BulletPhysics::noteChange(const btCollisionObject& object) {
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
  changes_.push_back(btDbvtVolume::FromMM(low - reach, high + reach));
}

void BulletPhysics::wakeBodiesNearChanges() {
  if (changes_.empty()) return;
  for (RigidBody* b : bodies_) {
    btRigidBody* body = b->state().body.get();
    if (!body || body->isActive() || !body->getBroadphaseHandle()) continue;
    const btBroadphaseProxy& proxy = *body->getBroadphaseHandle();
    btDbvtVolume box = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    if (std::any_of(changes_.begin(), changes_.end(), [&](const btDbvtVolume& c) { return Intersect(c, box); }))
      body->activate();
  }
  changes_.clear();
}

void BulletPhysics::rebuildLayout() {
  layoutDirty_ = false;
  sweepLeavesFound_ = false;  // objects come and go
  // Who holds each collider now, and which bodies must be rebuilt for it.
  std::vector<RigidBody*> changed;
  for (RigidBody* b : bodies_)
    if (!b->state().body || b->state().centerOfMassDirty) changed.push_back(b);
  std::vector<std::vector<Collider*>> children(bodies_.size());
  for (Collider* c : colliders_) {
    Collider::State& s = c->state();
    if (!c->hasShape()) continue;
    RigidBody* host = c->isTrigger() ? nullptr : hostBody(*c);
    if (host) {
      auto index = static_cast<std::size_t>(std::find(bodies_.begin(), bodies_.end(), host) - bodies_.begin());
      if (index == bodies_.size()) continue;  // its body joins at the next rebuild
      children[index].push_back(c);
      if (s.shapeDirty || !s.shape) {
        buildShape(*c, s, meshShapes_);
        s.shapeDirty = false;
        changed.push_back(host);
      }
      if (s.object) removeOwnObject(*c);
      if (s.body != host) changed.push_back(host);
      if (s.body && s.body != host) changed.push_back(s.body);
      s.body = host;
    } else {
      if (s.body) changed.push_back(s.body);
      s.body = nullptr;
      s.childIndex = -1;
      bool triggerMovesNow = c->isTrigger() && c->attachedRigidBody() != nullptr;
      bool objectMoves = s.object && (s.object->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
      if (!s.object || s.shapeDirty || triggerMovesNow != objectMoves) buildOwnObject(*c);
    }
  }
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody* b = bodies_[i];
    if (b->state().link.children != children[i]) changed.push_back(b);
    b->state().link.children = std::move(children[i]);
  }
  // Rebuilt in the order the bodies joined, not in the order of their addresses: the order they join Bullet's
  // world in is the solver's, and a run must come out the same wherever the heap put them.
  for (RigidBody* b : bodies_)
    if (std::find(changed.begin(), changed.end(), b) != changed.end()) buildBody(*b);
}

// --- Each step ---

void BulletPhysics::synchronize() {
  if (layoutDirty_) rebuildLayout();
  pushPoses();
  wakeBodiesNearChanges();
}

void BulletPhysics::pushPoses() {
  for (RigidBody* b : bodies_) {
    RigidBody::State& s = b->state();
    if (!s.body) continue;
    Node& n = b->node();
    Vector3 p = n.position();
    Quaternion q = n.rotation();
    if (b->isKinematic()) {
      s.motion.target = toBt(p + q * b->centerOfMass(), q);
    } else if (p != s.writtenPosition || q != s.writtenRotation) {
      btTransform pose = toBt(p + q * b->centerOfMass(), q);
      s.body->setWorldTransform(pose);
      s.body->setInterpolationWorldTransform(pose);
      s.body->activate();
      s.writtenPosition = p;
      s.writtenRotation = q;
    }
    // Colliders on child nodes may have moved against the body (a steered part); those on its own node stay
    // where the body was built with them (under an unscaled node their pose is their centre).
    btCompoundShape& shape = *s.shape;
    btTransform shift(btQuaternion::getIdentity(), toBt(-b->centerOfMass()));
    bool moved = false;
    std::optional<bool> fixedOnNode;  // worked out for the first collider on the node itself
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
      Collider* c = s.link.children[static_cast<std::size_t>(i)];
      if (&c->node() == &n) {
        if (!fixedOnNode) fixedOnNode = unscaled(n);
        if (*fixedOnNode || c->center() == Vector3{}) continue;
      }
      btTransform t = shift * poseInBody(*c, *b);
      if (!(t == shape.getChildTransform(i))) {
        shape.updateChildTransform(i, t, false);
        moved = true;
      }
    }
    if (moved) {
      shape.recalculateLocalAabb();
      s.body->activate();
    }
  }
  for (Collider* c : movingObjects_) placeOwnObject(*c);
  pushStaticPoses();
}

void BulletPhysics::pushStaticPoses() {
  std::uint64_t moves = scene_ ? scene_->watchedPoseMoves() : staticPosesAt_ + 1;
  if (moves == staticPosesAt_) return;
  staticPosesAt_ = moves;
  for (Collider* c : staticObjects_) placeOwnObject(*c);
}

void BulletPhysics::placeOwnObject(Collider& c) {
  btCollisionObject& object = *c.state().object;
  btTransform pose = ownPose(c);
  if (pose == object.getWorldTransform()) return;
  // Scenery that moves may leave a sleeping body in the air, or press into one, where it was and where it goes.
  bool scenery = isScenery(object);
  if (scenery) noteChange(object);
  object.setWorldTransform(pose);
  world_->updateSingleAabb(&object);
  if (scenery) noteChange(object);
}

void BulletPhysics::applyDamping(float step) {
  for (RigidBody* b : bodies_) {
    btRigidBody* body = b->state().body.get();
    if (!body || b->isKinematic()) continue;
    body->setLinearVelocity(body->getLinearVelocity() / (1.0f + b->drag() * step));
    body->setAngularVelocity(body->getAngularVelocity() / (1.0f + b->angularDrag() * step));
  }
}

void BulletPhysics::refreshMaterials() {
  for (int m = 0; m < dispatcher_->getNumManifolds(); ++m) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    // Bullet leaves the contacts between sleeping bodies and scenery alone, and they slept at rest.
    if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive()) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      btManifoldPoint& point = manifold->getContactPoint(p);
      Collider* a = colliderOf(manifold->getBody0(), point.m_index0);
      Collider* b = colliderOf(manifold->getBody1(), point.m_index1);
      if (a && b) combineMaterials(point, *a, *b, slidingSpeedAt(point, manifold->getBody0(), manifold->getBody1()));
    }
  }
}

void BulletPhysics::pullPoses() {
  for (RigidBody* b : bodies_) {
    RigidBody::State& s = b->state();
    if (!s.body || b->isKinematic()) continue;
    // A body that slept through the step did not move: its node is where the last step wrote it, unless
    // something moved it since.
    bool slept = !s.body->isActive();
    bool sleptBefore = s.asleepAtLastPull;
    s.asleepAtLastPull = slept;
    if (slept && sleptBefore && b->node().position() == s.writtenPosition && b->node().rotation() == s.writtenRotation)
      continue;
    if (!isFinite(*s.body)) {
      restoreAtRest(*b);
      continue;
    }
    btVector3 w = s.body->getAngularVelocity();
    if (w.length() > b->maxAngularVelocity()) s.body->setAngularVelocity(w * (b->maxAngularVelocity() / w.length()));
    const btTransform& t = s.body->getWorldTransform();
    Quaternion q = fromBt(t.getRotation());
    b->node().setPositionAndRotation(fromBt(t.getOrigin()) - q * b->centerOfMass(), q);
    s.writtenPosition = b->node().position();
    s.writtenRotation = b->node().rotation();
  }
}

bool BulletPhysics::isFinite(const btRigidBody& body) {
  const btTransform& t = body.getWorldTransform();
  btVector3 parts[] = {t.getOrigin(), t.getBasis()[0], t.getBasis()[1], t.getBasis()[2], body.getLinearVelocity(),
                       body.getAngularVelocity()};
  return std::all_of(std::begin(parts), std::end(parts), [](const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
  });
}

// Forces too large for floats leave a body at NaN; it goes back to its node's last pose, at rest, instead of
// spreading NaN to its node and to everything it touches.
void BulletPhysics::restoreAtRest(RigidBody& b) {
  RigidBody::State& s = b.state();
  Node& n = b.node();
  btTransform pose = toBt(n.position() + n.rotation() * b.centerOfMass(), n.rotation());
  s.body->setWorldTransform(pose);
  s.body->setInterpolationWorldTransform(pose);
  s.body->setLinearVelocity(btVector3(0, 0, 0));
  s.body->setAngularVelocity(btVector3(0, 0, 0));
  s.body->clearForces();
  s.body->forceActivationState(ACTIVE_TAG);
  s.body->setDeactivationTime(0.0f);
  if (!warnedNotFinite_)
    log::warning("physics: the body of " + inQuotes(n.name()) + " went beyond what floats hold; it is put back at rest");
  warnedNotFinite_ = true;
}

void BulletPhysics::physicsStep(float stepSeconds) {
  synchronize();
  applyDamping(stepSeconds);
  refreshMaterials();
  assignWheels();
  beginSweeps();
  for (WheelCollider* w : wheels_) w->simulate(stepSeconds);
  endSweeps();
  placeWheelProbes();
  for (RigidBody* b : bodies_)
    if (b->state().body) b->state().velocityBeforeStep = fromBt(b->state().body->getLinearVelocity());
  world_->stepSimulation(stepSeconds, 0, stepSeconds);
  pullPoses();
  events_.dispatch(*dispatcher_);
}

// --- Queries ---

namespace {

// A ray against a box in the box's own axes (slabs): exact, where Bullet's convex ray cast finds hits up to
// decimetres off beside and on long boxes. Rays starting inside miss, as everywhere.
bool raycastBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& direction,
                float length, float& distance, btVector3& normal) {
  btTransform toLocal = pose.inverse();
  btVector3 o = toLocal * from;
  btVector3 d = toLocal.getBasis() * direction;
  btVector3 half = box.getHalfExtentsWithMargin();
  float nearest = -1e30f, farthest = 1e30f;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > nearest) {
      nearest = t1;
      face = i;
    }
    farthest = std::min(farthest, t2);
    if (nearest > farthest) return false;
  }
  if (face < 0 || nearest < kStartsInside || nearest > length) return false;
  btVector3 local(0, 0, 0);
  local[face] = d[face] > 0 ? -1.0f : 1.0f;
  distance = nearest;
  normal = pose.getBasis() * local;
  return true;
}


// Calls visit(shape, world pose, child index) for each shape of the object: a compound's children one by one,
// or its one shape with child index -1.
template <class Visit>
void forEachShapeOf(const btCollisionObject& object, Visit visit) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    visit(*shape, object.getWorldTransform(), -1);
    return;
  }
  const auto& compound = static_cast<const btCompoundShape&>(*shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    visit(*compound.getChildShape(i), object.getWorldTransform() * compound.getChildTransform(i), i);
}

// The broadphase's walk along a ray, with each object met tested by the filter and then shape by shape: boxes
// exactly (raycastBox), other shapes with Bullet's test of that shape alone.
class RayQuery : public btBroadphaseRayCallback {
 public:
  RayQuery(const btVector3& from, const btVector3& to, RayFilter& filter) : from_(from), to_(to), filter_(filter) {
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(to - from);
    direction_ = direction;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!filter_.needsCollision(object->getBroadphaseHandle())) return true;
    forEachShapeOf(*object, [&](const btCollisionShape& shape, const btTransform& pose, int child) {
      test(*object, shape, pose, child);
    });
    return true;
  }

 private:
  void test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int child) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) {
      ChildRayResult result(filter_, child);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                      btTransform(btQuaternion::getIdentity(), to_), const_cast<btCollisionObject*>(&object),
                                      &shape, pose, result);
      return;
    }
    float distance = 0.0f;
    btVector3 normal;
    if (!raycastBox(static_cast<const btBoxShape&>(shape), pose, from_, direction_, m_lambda_max, distance, normal))
      return;
    float fraction = distance / m_lambda_max;
    if (fraction >= filter_.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info{-1, child};
    btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, normal, fraction);
    filter_.addSingleResult(result, true);
  }

  // Passes a result on as coming from one child of a compound, as Bullet's own ray test of a compound does.
  class ChildRayResult : public btCollisionWorld::RayResultCallback {
   public:
    ChildRayResult(RayFilter& to, int child) : to_(to), info_{-1, child} {
      m_closestHitFraction = to.m_closestHitFraction;
      m_flags = to.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (info_.m_triangleIndex >= 0) r.m_localShapeInfo = &info_;
      m_closestHitFraction = to_.addSingleResult(r, normalInWorldSpace);
      return m_closestHitFraction;
    }

   private:
    RayFilter& to_;
    btCollisionWorld::LocalShapeInfo info_;
  };

  btVector3 from_;
  btVector3 to_;
  btVector3 direction_;
  RayFilter& filter_;
};

}  // namespace

bool BulletPhysics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                            std::uint32_t layerMask, const RigidBody* ignoreBody) {
  hit = {};
  Vector3 d = direction.normalized();
  if (d == Vector3{}) return false;
  float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  if (layoutDirty_) rebuildLayout();
  btVector3 from = toBt(origin), to = toBt(origin + d * length);
  RayFilter filter(from, to, layerMask, ignoreBody);
  RayQuery query(from, to, filter);
  broadphase_->rayTest(from, to, query);
  if (!filter.hasHit() || !filter.collider) return false;
  hit = closestHit(filter, length, filter.collider);
  return true;
}

namespace {

// Passes a sweep's result on to a filter as coming from one child of a compound, as Bullet's own sweep of a
// compound does, so that the filter finds the child's collider.
class ChildResult : public btCollisionWorld::ConvexResultCallback {
 public:
  ChildResult(btCollisionWorld::ConvexResultCallback& to, int child) : to_(to), child_(child) {
    m_closestHitFraction = to.m_closestHitFraction;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info{-1, child_};
    if (child_ >= 0) r.m_localShapeInfo = &info;
    m_closestHitFraction = to_.addSingleResult(r, normalInWorldSpace);
    return m_closestHitFraction;
  }

 private:
  btCollisionWorld::ConvexResultCallback& to_;
  int child_;
};

// Sweeps a sphere against every object whose box the sweep's box meets: boxes, spheres and capsules exactly
// (sphere_cast.h), other shapes with Bullet's sweep of that object alone. Hits go to the filter, which keeps the
// nearest it accepts.
class SphereSweep : public btDbvt::ICollide {
 public:
  SphereSweep(const btVector3& from, const btVector3& direction, float length, float radius, SweepFilter& filter)
      : from_(from), direction_(direction), length_(length), radius_(radius), sphere_(radius), filter_(filter) {}

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!filter_.needsCollision(proxy)) return;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    forEachShapeOf(*object, [&](const btCollisionShape& shape, const btTransform& pose, int child) {
      test(*object, shape, pose, child);
    });
  }

 private:
  void test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int child) {
    SphereCastHit hit;
    switch (castSphere(shape, pose, from_, direction_, length_, radius_, hit)) {
      case SphereCast::Miss:
        return;
      case SphereCast::Hit: {
        float fraction = length_ > 0.0f ? hit.distance / length_ : 0.0f;
        if (fraction >= filter_.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btCollisionWorld::LocalConvexResult result(&object, child >= 0 ? &info : nullptr, hit.normal, hit.point, fraction);
        filter_.addSingleResult(result, true);
        return;
      }
      case SphereCast::NotExact: {
        btTransform start(btQuaternion::getIdentity(), from_);
        btTransform end(btQuaternion::getIdentity(), from_ + direction_ * length_);
        ChildResult result(filter_, child);
        btCollisionWorld::objectQuerySingle(&sphere_, start, end, const_cast<btCollisionObject*>(&object), &shape, pose,
                                            result, 0.0f);
        return;
      }
    }
  }

  btVector3 from_;
  btVector3 direction_;
  float length_;
  float radius_;
  btSphereShape sphere_;
  SweepFilter& filter_;
};

}  // namespace

namespace {

// Each leaf a walk meets, in order.
struct LeafList : btDbvt::ICollide {
  explicit LeafList(std::vector<const btDbvtNode*>& into) : leaves(into) {}
  void Process(const btDbvtNode* leaf) override { leaves.push_back(leaf); }
  std::vector<const btDbvtNode*>& leaves;
};

}  // namespace

void BulletPhysics::beginSweeps() {
  sweepsShareWalk_ = true;
  sweepLeavesFound_ = false;
}

void BulletPhysics::endSweeps() {
  sweepsShareWalk_ = false;
  sweepLeavesFound_ = false;
}

bool BulletPhysics::sweepSphere(Vector3 from, Vector3 direction, float length, float radius, const RigidBody* ignore,
                                std::optional<float> minApproach, const SweepFloor* floor, RaycastHit& hit) {
  btVector3 start = toBt(from), end = toBt(from + direction * length);
  SweepFilter filter(start, end, ignore, minApproach, floor);
  SphereSweep sweep(start, toBt(direction), length, radius, filter);
  btVector3 reach(radius, radius, radius), low = start, high = start;
  low.setMin(end);
  high.setMax(end);
  btDbvtVolume box = btDbvtVolume::FromMM(low - reach, high + reach);
  if (!sweepsShareWalk_) {
    for (btDbvt& set : broadphase_->m_sets) set.collideTVNoStackAlloc(set.m_root, box, sweepStack_, sweep);
  } else {
    // A walk meets a leaf exactly when its box meets the walk's (each box in a tree holds those below it), so the
    // leaves of a larger area, in order, less those this sweep's box misses, are this sweep's walk.
    if (!sweepLeavesFound_ || !sweepArea_.Contain(box)) {
      btVector3 area(kSweepArea, kSweepArea, kSweepArea);
      sweepArea_ = btDbvtVolume::FromMM(box.Mins() - area, box.Maxs() + area);
      sweepLeaves_.clear();
      LeafList list(sweepLeaves_);
      for (btDbvt& set : broadphase_->m_sets) set.collideTVNoStackAlloc(set.m_root, sweepArea_, sweepStack_, list);
      sweepLeavesFound_ = true;
    }
    for (const btDbvtNode* leaf : sweepLeaves_)
      if (Intersect(leaf->volume, box)) sweep.Process(leaf);
  }
  if (!filter.hasHit() || !filter.collider) return false;
  hit = closestHit(filter, length, filter.collider);
  return true;
}

bool BulletPhysics::castWheel(Vector3 from, Vector3 direction, float length, float radius, const RigidBody* ignore,
                              RaycastHit& hit) {
  if (radius <= 0.0f) return raycast(from, direction, hit, length, kAllLayers, ignore);
  hit = {};
  if (layoutDirty_) rebuildLayout();
  return sweepSphere(from, direction, length, radius, ignore, std::nullopt, nullptr, hit);
}

bool BulletPhysics::castOncoming(Vector3 from, Vector3 direction, float length, float radius, float minApproach,
                                 const RaycastHit& ground, const RigidBody* ignore, RaycastHit& hit) {
  hit = {};
  if (radius <= 0.0f || length <= 0.0f) return false;
  if (layoutDirty_) rebuildLayout();
  SweepFloor floor{toBt(ground.point), ground.normal.normalized(), kFlushHeight, *this};
  return sweepSphere(from, direction, length, radius, ignore, minApproach, &floor, hit);
}


bool BulletPhysics::raycastCollider(const Collider& collider, Vector3 origin, Vector3 direction, float maxDistance,
                                    RaycastHit& hit) {
  hit = {};
  if (layoutDirty_) rebuildLayout();
  const Collider::State& s = collider.state();
  Vector3 d = direction.normalized();
  if (!s.shape || d == Vector3{}) return false;
  btTransform pose;
  if (s.object) {
    pose = s.object->getWorldTransform();
  } else if (s.body && s.body->state().body) {
    pose = s.body->state().body->getWorldTransform() * s.body->state().shape->getChildTransform(s.childIndex);
  } else {
    return false;
  }
  float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btVector3 from = toBt(origin), to = toBt(origin + d * length);
  if (s.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    float distance = 0;
    btVector3 normal;
    if (!raycastBox(static_cast<const btBoxShape&>(*s.shape), pose, from, toBt(d), length, distance, normal)) return false;
    hit.point = origin + d * distance;
    hit.normal = fromBt(normal);
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(&collider);
    return true;
  }
  btCollisionWorld::ClosestRayResultCallback result(from, to);
  result.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  btCollisionObject probe;
  probe.setCollisionShape(s.shape.get());
  probe.setWorldTransform(pose);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &probe, s.shape.get(), pose, result);
  if (!result.hasHit() || result.m_closestHitFraction * length < kStartsInside) return false;
  hit = closestHit(result, length, const_cast<Collider*>(&collider));
  return true;
}

Bounds BulletPhysics::boundsOf(const Collider& collider) {
  if (layoutDirty_) rebuildLayout();
  const Collider::State& s = collider.state();
  btTransform pose;
  if (s.object) {
    pose = s.object->getWorldTransform();
  } else if (s.body && s.body->state().body) {
    pose = s.body->state().body->getWorldTransform() * s.body->state().shape->getChildTransform(s.childIndex);
  } else {
    Vector3 p = collider.node().position();
    return {p, p};
  }
  btVector3 min, max;
  s.shape->getAabb(pose, min, max);
  return {fromBt(min), fromBt(max)};
}

}  // namespace airtime
