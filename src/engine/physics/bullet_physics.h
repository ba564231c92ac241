// The physics world on Bullet. Each fixed step: bring Bullet up to date with the scene (new and removed
// bodies and colliders, moved nodes, changed shapes and materials), run the wheel colliders, step Bullet,
// write the bodies' poses back to their nodes, then send contact and trigger events.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine_system.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/mesh_shapes.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace airtime {

class SceneRuntime;
class WheelCollider;
struct SweepFloor;

class BulletPhysics final : public Physics, public EngineSystem {
 public:
  BulletPhysics();
  ~BulletPhysics() override;

  static BulletPhysics& of(World& world) { return static_cast<BulletPhysics&>(world.physics()); }

  // --- Physics ---
  Vector3 gravity() const override;
  void setGravity(Vector3 gravity) override;
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
               const RigidBody* ignoreBody) override;

  // Nearest solid hit of a sphere of `radius` (0: a ray) swept from `from` along unit `direction` for
  // `length`, ignoring the colliders of `ignore`; hit.distance is how far the sphere's centre travelled.
  bool castWheel(Vector3 from, Vector3 direction, float length, float radius, const RigidBody* ignore,
                 RaycastHit& hit);
  // The same sweep of a sphere (radius > 0) that only meets surfaces it runs into more head-on than
  // `minApproach`: those whose reversed normal makes a cosine above it with the direction. What it meets
  // within kFlushHeight of the plane of `ground` (the hit under the wheel) is judged by the face under the
  // point met: the seam where one collider's top meets the next, flush with it, is more ground, not a step,
  // while the foot of a slope is the slope.
  static constexpr float kFlushHeight = 0.02f;
  static constexpr float kFaceProbe = 0.05f;  // how far above and below the point met the face is looked for
  bool castOncoming(Vector3 from, Vector3 direction, float length, float radius, float minApproach,
                    const RaycastHit& ground, const RigidBody* ignore, RaycastHit& hit);
  // Sweeps between beginSweeps and endSweeps walk Bullet's broadphase trees once for all of them: each walk
  // gathers the leaves near its sweep (kSweepArea around it), in the trees' order, and the sweeps that fit in
  // that area take theirs from the list, so they meet the same objects in the same order. Nothing may add, move or
  // remove a collision object in between (the wheels' step does not).
  static constexpr float kSweepArea = 4.0f;
  void beginSweeps();
  void endSweeps();
  // A ray against one collider.
  bool raycastCollider(const Collider& collider, Vector3 origin, Vector3 direction, float maxDistance,
                       RaycastHit& hit);
  Bounds boundsOf(const Collider& collider);

  // --- Membership, from the components' enable and disable hooks ---
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  // The collider's shape or the body's mass properties changed: rebuilt before the next step.
  void shapeChanged(Collider& collider);
  void shapeChangedOf(RigidBody& body);
  // Wheels simulate in every step, in the order they joined.
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);
  // The scene whose layout decides which body each wheel pushes, and which tells when static colliders moved.
  void setScene(SceneRuntime& scene) { scene_ = &scene; }

  // --- EngineSystem ---
  void physicsStep(float stepSeconds) override;

  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
  // Brings Bullet up to date with the scene (also done at the start of every step).
  void synchronize();

 private:
  // The nearest solid a sphere meets (castWheel, castOncoming).
  bool sweepSphere(Vector3 from, Vector3 direction, float length, float radius, const RigidBody* ignore,
                   std::optional<float> minApproach, const SweepFloor* floor, RaycastHit& hit);
  void rebuildLayout();
  void buildBody(RigidBody& body);
  void buildOwnObject(Collider& collider);
  void removeOwnObject(Collider& collider);
  void removeBodyObject(RigidBody& body);
  // Each wheel's tyre as trigger volumes see it, where the wheel has just put it: a sphere of the wheel's
  // radius at its centre that no solid, ray or sweep meets.
  void placeWheelProbes();
  // Each body's list of the wheels that push it, made again when wheels, bodies or the layout changed.
  void assignWheels();
  void pushPoses();
  // Static scenery is asleep in Bullet: its poses and boxes are brought up to date only after a watched node
  // moved.
  void pushStaticPoses();
  void placeOwnObject(Collider& collider);
  // Sleeping bodies wake where the world around them changed: everywhere when gravity changes, and where a
  // collider came, went or moved (each noted as the object's box, widened by kWakeReach) before the next step.
  static constexpr float kWakeReach = 0.1f;
  void wakeBodies();
  void noteChange(const btCollisionObject& object);
  void wakeBodiesNearChanges();
  void pullPoses();
  static bool isFinite(const btRigidBody& body);
  void restoreAtRest(RigidBody& body);
  void applyDamping(float step);
  // Friction and bounce of contacts Bullet keeps from step to step follow their colliders' materials.
  void refreshMaterials();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  MeshShapes meshShapes_;
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<WheelCollider*> wheels_;
  btNodeStack sweepStack_;  // kept from sweep to sweep, so that a sweep allocates nothing
  // The leaves gathered between beginSweeps and endSweeps: every leaf whose box meets sweepArea_, those of
  // Bullet's first tree first, each tree's in the order its walk meets them.
  bool sweepsShareWalk_ = false;
  bool sweepLeavesFound_ = false;
  btDbvtVolume sweepArea_;
  std::vector<const btDbvtNode*> sweepLeaves_;
  SceneRuntime* scene_ = nullptr;
  // Colliders with objects of their own: on moving bodies (triggers, updated every step), and static ones.
  std::vector<Collider*> movingObjects_;
  std::vector<Collider*> staticObjects_;
  std::vector<btDbvtVolume> changes_;  // boxes where colliders changed since the last step (noteChange)
  std::uint64_t staticPosesAt_ = 0;  // the scene's count of watched moves when static poses were last checked
  bool wheelsChanged_ = true;
  std::uint64_t wheelsLayout_ = 0;
  bool layoutDirty_ = false;
  bool warnedNotFinite_ = false;
  ContactEvents events_;
};

}  // namespace airtime
