#include "engine/physics/dynamics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace airtime {

void DynamicsWorld::addScenery(btCollisionObject& object, int group, int mask) {
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  object.setBroadphaseHandle(getBroadphase()->createProxy(low, high, object.getCollisionShape()->getShapeType(), &object,
                                                          group, mask, getDispatcher()));
}

void DynamicsWorld::removeScenery(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  // As Bullet removes an object: the pairs it is in (and their contacts) go with it.
  getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
  getBroadphase()->destroyProxy(proxy, getDispatcher());
  object.setBroadphaseHandle(nullptr);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar step) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    // The velocities are integrated in the solver; damping first, as Bullet does.
    body->applyDamping(step);
    body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
  }
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  settled_.clear();
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    // Bodies are left to Bullet: a kinematic one counts as static too, and leaves by a way that passes this
    // class by.
    if (!skipsSettledBoxes_ || !object->isStaticObject() || btRigidBody::upcast(object)) {
      updateSingleAabb(object);
      continue;
    }
    if (settled_.size() < static_cast<std::size_t>(m_collisionObjects.size())) settled_.resize(m_collisionObjects.size());
    Settled& last = settled_[static_cast<std::size_t>(i)];
    if (last.object == object && last.shape == object->getCollisionShape() && last.pose == object->getWorldTransform()) {
      seenUnchanged(*object);
      continue;
    }
    updateSingleAabb(object);
    last = {object, object->getCollisionShape(), object->getWorldTransform()};
  }
}

// What btDbvtBroadphase::setAabb does with the box a proxy already has, in the dynamic set: the leaf holds it, so
// the tree and the pairs stay; the update is counted and the proxy goes to the head of the current stage's list
// (whose order is the order in which proxies later move to the fixed set).
void DynamicsWorld::seenUnchanged(btCollisionObject& object) {
  auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {  // in the fixed set: Bullet moves it back, and pairs it
    updateSingleAabb(&object);
    return;
  }
  ++broadphase.m_updates_call;
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy->stage];
  if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
  else from = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
  proxy->stage = broadphase.m_stageCurrent;
}

}  // namespace airtime
