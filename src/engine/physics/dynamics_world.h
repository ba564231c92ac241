// Bullet's dynamics world, with the per-step work it would spend on bodies and scenery that cannot move left out.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace airtime {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Scenery that only moves when it is placed (static, solid and asleep) joins the broadphase, where bodies and
  // queries meet it, but not the world's list of objects, which Bullet walks several times a step (for boxes,
  // kinematic poses, islands) to find nothing to do for it. It must leave before the world goes.
  void addScenery(btCollisionObject& object, int group, int mask);
  void removeScenery(btCollisionObject& object);

 protected:
  // Bullet predicts the pose after the step of every loose body, asleep or not. A sleeping body is still: its
  // prediction is its pose, and only awake bodies read theirs (for their bounding boxes and their motion).
  void predictUnconstraintMotion(btScalar step) override;
};

}  // namespace airtime
