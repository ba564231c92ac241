// Bullet's dynamics world, with the per-step work it would spend on bodies and scenery that cannot move left out.
#pragma once

#include <vector>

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

  // Off, every awake static object's box is worked out again each step, as Bullet does (for tests that compare).
  void setSkipsSettledBoxes(bool skips) { skipsSettledBoxes_ = skips; }

  void removeCollisionObject(btCollisionObject* object) override;

 protected:
  // Bullet predicts the pose after the step of every loose body, asleep or not. A sleeping body is still: its
  // prediction is its pose, and only awake bodies read theirs (for their bounding boxes and their motion).
  void predictUnconstraintMotion(btScalar step) override;
  // Bullet works out the box of every awake object each step. A static one that stays awake (a trigger, so that
  // sleeping tyres meet it; not a body) gets the same box as last time while it stands where it stood with the same shape:
  // the broadphase is then only told that the object was seen this step, as Bullet's update of an unchanged box
  // leaves it (counted, and moved to the head of the step's list), without working the box out.
  void updateAabbs() override;

 private:
  struct Settled {
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform pose;
  };
  void seenUnchanged(btCollisionObject& object);

  // By place in the world's list of objects; all forgotten when an object leaves (which reorders the list).
  std::vector<Settled> settled_;
  bool skipsSettledBoxes_ = true;
};

}  // namespace airtime
