// The Bullet objects behind rigid bodies and colliders, and the link from a Bullet object back to them.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace airtime {

class BulletPhysics;
class WheelCollider;

// Set as the user pointer of every Bullet collision object we make.
struct ObjectLink {
  RigidBody* body = nullptr;          // for a rigid body's object
  Collider* collider = nullptr;       // for a collider's own object (static scenery, triggers)
  std::vector<Collider*> children;    // for a rigid body: the collider of each compound child

  // The collider of a compound child index (or the single collider).
  Collider* colliderAt(int childIndex) const {
    if (collider) return collider;
    return childIndex >= 0 && childIndex < static_cast<int>(children.size()) ? children[childIndex] : nullptr;
  }
};

// Moves a kinematic body to where its node is; Bullet reads this each step and derives the body's velocity.
class KinematicMotion final : public btMotionState {
 public:
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform&) override {}
  btTransform target = btTransform::getIdentity();
};

struct RigidBody::State {
  BulletPhysics* physics = nullptr;  // set while the body is in the world
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> body;
  KinematicMotion motion;
  ObjectLink link;
  Vector3 autoCenterOfMass;          // from the colliders
  Vector3 velocity;                  // kept while there is no Bullet body (before the first step, rebuilds)
  Vector3 angularVelocity;
  Vector3 velocityBeforeStep;        // what a contact that begins in the step reports: the speed of impact
  std::vector<WheelCollider*> wheels;  // the live wheels that push this body, in the order they joined
  bool centerOfMassDirty = true;
  // The node pose written after the last step: a node moved since then was moved by hand (a teleport).
  Vector3 writtenPosition;
  Quaternion writtenRotation;
  bool asleepAtLastPull = false;     // Bullet had put the body to sleep when the last step's poses were read
};

struct Collider::State {
  BulletPhysics* physics = nullptr;  // set while the collider is in the world
  std::shared_ptr<btCollisionShape> shape;    // a mesh asset's is shared with the colliders that use it too
  std::unique_ptr<btCollisionObject> object;   // static scenery and triggers have an object of their own
  ObjectLink link;
  RigidBody* body = nullptr;                   // the body whose compound holds the shape
  int childIndex = -1;
  bool shapeDirty = true;
  bool poseWatched = false;                    // a static object's: the scene tells when its node moves
  // attachedRigidBody() as of the world's layout version attachedLayout.
  RigidBody* attached = nullptr;
  std::uint64_t attachedLayout = 0;
};

// Mass, gravity and constraints of a body onto its Bullet body.
void applyBodySettings(RigidBody& body);

}  // namespace airtime
