// The dynamics world's shortcut for static triggers that stay awake: the broadphase ends each step as Bullet's
// own update of their boxes leaves it, so the bodies move the same to the bit.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <memory>
#include <vector>

#include "engine/physics/dynamics_world.h"

namespace airtime {
namespace {

// A ground box, three static triggers (one of them moved now and then, as a scene moves one), and boxes that
// fall through the triggers onto the ground, one of them pushed along.
class TriggerWorld {
 public:
  explicit TriggerWorld(bool skips)
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setSkipsSettledBoxes(skips);
    world_.setForceUpdateAllAabbs(false);
    ground_ = add(std::make_unique<btBoxShape>(btVector3(20, 1, 20)), btVector3(0, -1, 0));
    world_.addScenery(*ground_, 2, -1);
    for (int i = 0; i < 3; ++i) {
      btCollisionObject* trigger = add(std::make_unique<btBoxShape>(btVector3(1, 1, 1)), btVector3(3.0f * i - 3, 2, 0));
      trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      trigger->setActivationState(DISABLE_DEACTIVATION);
      world_.addCollisionObject(trigger, 8, -1);
      triggers_.push_back(trigger);
    }
    for (int i = 0; i < 4; ++i) {
      auto shape = std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f));
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(btQuaternion(0.1f * i, 0.2f, 0, 1).normalized(), btVector3(3.0f * i - 4.5f, 4.0f + i, 0.3f * i)));
      world_.addRigidBody(body.get(), 1, -1);
      shapes_.push_back(std::move(shape));
      bodies_.push_back(std::move(body));
    }
  }

  ~TriggerWorld() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    for (btCollisionObject* trigger : triggers_)
      if (trigger->getBroadphaseHandle()) world_.removeCollisionObject(trigger);
    world_.removeScenery(*ground_);
  }

  void step(int n) {
    if (n % 50 == 25) {  // triggers moved, and later back: one with its box put right at once, one left to the step
      for (int i : {0, 1}) {
        btTransform pose = triggers_[i]->getWorldTransform();
        pose.getOrigin().setY(n % 100 == 25 ? 3.0f : 2.0f);
        triggers_[i]->setWorldTransform(pose);
      }
      world_.updateSingleAabb(triggers_[0]);
    }
    if (n == 120) world_.removeCollisionObject(triggers_[2]);  // one leaves (the others are kept track of anew)
    bodies_[0]->applyCentralForce(btVector3(4, 0, 1));
    bodies_[0]->activate();
    world_.stepSimulation(0.01f, 0, 0.01f);
  }

  // Everything the shortcut could disturb: the bodies' poses and speeds, the pairs in order, the stage lists.
  std::vector<float> state() const {
    std::vector<float> s;
    for (const auto& body : bodies_) {
      const btTransform& t = body->getWorldTransform();
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s.push_back(t.getBasis()[r][c]);
      for (int k = 0; k < 3; ++k) s.push_back(t.getOrigin()[k]);
      for (int k = 0; k < 3; ++k) s.push_back(body->getLinearVelocity()[k]);
    }
    const btBroadphasePairArray& pairs = const_cast<btDbvtBroadphase&>(broadphase_).getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      s.push_back(static_cast<float>(pairs[i].m_pProxy0->getUid()));
      s.push_back(static_cast<float>(pairs[i].m_pProxy1->getUid()));
    }
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
      s.push_back(-1.0f);
      for (const btDbvtProxy* p = broadphase_.m_stageRoots[stage]; p; p = p->links[1]) s.push_back(static_cast<float>(p->getUid()));
    }
    s.push_back(static_cast<float>(broadphase_.m_updates_call));
    s.push_back(static_cast<float>(broadphase_.m_sets[0].m_leaves));
    return s;
  }

 private:
  btCollisionObject* add(std::unique_ptr<btBoxShape> shape, btVector3 at) {
    objects_.push_back(std::make_unique<btCollisionObject>());
    objects_.back()->setCollisionShape(shape.get());
    objects_.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    objects_.back()->setActivationState(ISLAND_SLEEPING);
    objects_.back()->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    shapes_.push_back(std::move(shape));
    return objects_.back().get();
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  DynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  btCollisionObject* ground_ = nullptr;
  std::vector<btCollisionObject*> triggers_;
};

TEST(DynamicsWorldShortcut, StaticTriggersLeaveTheBroadphaseAndTheBodiesAsBulletsOwnUpdateDoes) {
  TriggerWorld quick(true), bullet(false);
  for (int n = 0; n < 300; ++n) {
    quick.step(n);
    bullet.step(n);
    ASSERT_EQ(quick.state(), bullet.state()) << "step " << n;
  }
}

}  // namespace
}  // namespace airtime
