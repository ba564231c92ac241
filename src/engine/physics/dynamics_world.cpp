#include "engine/physics/dynamics_world.h"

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

}  // namespace airtime
