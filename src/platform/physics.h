// Rigid-body physics with a fixed time step: bodies, colliders, materials, ray casts, contact and trigger
// events, and wheel colliders. Components here are added to nodes like any other; a rigid body gathers the
// colliders on its node and below it (down to another rigid body) into one compound body, and colliders with
// no rigid body above them are static scenery.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/bounds.h"
#include "platform/component.h"
#include "platform/mesh.h"
#include "platform/node.h"

namespace airtime {

class Collider;
class RigidBody;

enum class ForceMode {
  Force,           // newtons, over the step: divided by mass, times the step
  Acceleration,    // m/s², over the step, whatever the mass
  Impulse,         // newton-seconds, at once: divided by mass
  VelocityChange,  // m/s, at once, whatever the mass
};

// How two touching colliders' values make the contact's value; where the two differ, the later mode in this
// list wins (Average < Minimum < Multiply < Maximum).
enum class CombineMode { Average, Minimum, Multiply, Maximum };
inline constexpr std::string_view kCombineModeNames[] = {"Average", "Minimum", "Multiply", "Maximum"};

// Surface values of a collider; may be shared by several colliders and changed at any step.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;
};

float combine(float a, CombineMode modeA, float b, CombineMode modeB);

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points away from the other collider, towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a behaviour on a rigid body's node (or a static collider's node) learns of a contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider of the first contact
  RigidBody* rigidBody = nullptr;  // its rigid body, if any
  // The other body's velocity minus this body's (a static side counts as still).
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Physics {
 public:
  virtual ~Physics() = default;
  virtual Vector3 gravity() const = 0;
  virtual void setGravity(Vector3 gravity) = 0;
  // The nearest collider hit along direction within maxDistance, on a layer in layerMask. Rays never hit
  // trigger volumes, nor a collider they start inside.
  // ignoreBody: colliders of that rigid body are not hit (a vehicle looking past itself).
  virtual bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                       std::uint32_t layerMask = kAllLayers, const RigidBody* ignoreBody = nullptr) = 0;
  bool raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers) {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask);
  }
};

// --- Rigid bodies ---

enum RigidBodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody final : public Component {
 public:
  struct State;  // the engine's own data
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  // Velocity is multiplied by 1 / (1 + drag × step) every step.
  float drag() const { return drag_; }
  void setDrag(float drag) { drag_ = drag; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) { angularDrag_ = drag; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // A kinematic body is moved only by movePosition / moveRotation and its node; it pushes others.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  std::uint32_t constraints() const { return constraints_; }
  void setConstraints(std::uint32_t constraints);
  // Angular speed is capped here, in rad/s.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  // World axes, rad/s.
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);
  // In the node's axes. Computed from the colliders until set; setting the same value again costs nothing.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vector3 local);
  void resetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Velocity of the body's material at a world point.
  Vector3 pointVelocity(Vector3 worldPoint) const;

  // Puts the body (and its node) at a pose at once.
  void movePosition(Vector3 position);
  void moveRotation(Quaternion rotation);

  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onDisable() override;

  State& state() const { return *state_; }

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  std::uint32_t constraints_ = kFreezeNone;
  float maxAngularVelocity_ = 50.0f;
  Vector3 centerOfMass_;
  bool centerOfMassSet_ = false;
  std::unique_ptr<State> state_;
};

// --- Colliders ---

class Collider : public Component {
 public:
  struct State;
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape in the node's axes.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);

  // This collider's material (its own unless shared with others).
  PhysicMaterial& material() const { return *material_; }
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void setMaterial(std::shared_ptr<PhysicMaterial> material);

  // The rigid body this collider moves with: on its node or the nearest parent; null for static scenery.
  RigidBody* attachedRigidBody() const;
  // World-space box around the collider.
  Bounds bounds() const;
  // A ray against this collider alone.
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity) const;

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onDisable() override;

  State& state() const { return *state_; }
  // False for colliders that add no solid shape to their body (wheel colliders).
  virtual bool hasShape() const { return true; }

 protected:
  // The shape changed: rebuilt before the next step.
  void shapeChanged();

 private:
  bool trigger_ = false;
  Vector3 center_;
  std::shared_ptr<PhysicMaterial> material_;
  std::unique_ptr<State> state_;
};

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }
  void setSize(Vector3 size);
  void visitFields(FieldVisitor& f) override;

 private:
  Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  void visitFields(FieldVisitor& f) override;

 private:
  float radius_ = 0.5f;
};

// A cylinder with half-sphere ends along one local axis; height counts the ends.
class CapsuleCollider final : public Collider {
 public:
  enum class Axis { X, Y, Z };
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  Axis direction() const { return direction_; }
  void setDirection(Axis axis);
  void visitFields(FieldVisitor& f) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

// Triangles in the node's axes: those of a mesh asset (the `mesh` field, "@meshes/NAME.mesh.json", the same
// file a MeshFilter draws) when one is set, else its own `vertices` and `triangles`. Convex ones (the hull of
// the vertices) may move with a rigid body; other meshes are static scenery (terrain, curved roads).
class MeshCollider final : public Collider {
 public:
  const std::vector<Vector3>& vertices() const { return mesh_ ? mesh_->vertices() : vertices_; }
  const std::vector<int>& triangles() const { return mesh_ ? mesh_->triangles() : triangles_; }
  void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  Mesh* sharedMesh() const { return mesh_.get(); }
  void setSharedMesh(Mesh* mesh);
  bool convex() const { return convex_; }
  void setConvex(bool convex);
  void visitFields(FieldVisitor& f) override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;  // three vertex indices a triangle
  Ref<Mesh> mesh_;
  bool convex_ = false;
};

}  // namespace airtime
