/*
 * Holds the settings of the collider components and tells the physics world when they change.
 * Enabling a collider adds it to that world, and state_->physics is set while it belongs there.
 * Setters that alter the shape store the value and go through shapeChanged, so Bullet's shape is
 * rebuilt before the next step; outside the world they just store it.
 */
#include "engine/physics/bullet_physics.h"
#include "engine/physics/physics_state.h"

namespace airtime {

float combine(float a, CombineMode modeA, float b, CombineMode modeB) {
  // The greater of the two modes wins, so the order of CombineMode's enumerators is their
  // precedence and swapping the sides changes nothing. With 0.4 and 0.5, a winning Multiply gives
  // 0.2, Average 0.45.
  switch (std::max(modeA, modeB)) {
    case CombineMode::Average: return (a + b) * 0.5f;
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  return a;
}

Collider::Collider() : material_(std::make_shared<PhysicMaterial>()), state_(std::make_unique<State>()) {}
Collider::~Collider() = default;

void Collider::visitFields(FieldVisitor& f) {
  field(f, "isTrigger", trigger_);
  field(f, "center", center_);
  // The material's values are set inline: each collider starts with a material of its own.
  field(f, "dynamicFriction", material_->dynamicFriction);
  field(f, "staticFriction", material_->staticFriction);
  field(f, "bounciness", material_->bounciness);
  enumField(f, "frictionCombine", material_->frictionCombine, kCombineModeNames);
  enumField(f, "bounceCombine", material_->bounceCombine, kCombineModeNames);
}

void Collider::onEnable() { BulletPhysics::of(world()).addCollider(*this); }

void Collider::onDisable() {
  if (state_->physics) state_->physics->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (state_->physics) state_->physics->shapeChanged(*this);
}

// A trigger has a Bullet object of its own while a solid collider can sit in its body's compound,
// so a switch needs the rebuild.
void Collider::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(Vector3 center) {
  center_ = center;
  shapeChanged();
}

// Null becomes a fresh default material, because visitFields dereferences material_ unchecked. No
// rebuild is asked for: friction and bounce are not part of the shape.
void Collider::setMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = material ? std::move(material) : std::make_shared<PhysicMaterial>();
}

RigidBody* Collider::attachedRigidBody() const {
  // Looked up again only once nodes gained or lost components or parents.
  std::uint64_t layout = node().world().layoutVersion();
  // A null result is cached too, so a collider without a body does not search its parents again
  // until the layout version changes.
  if (state_->attachedLayout != layout) {
    state_->attached = node().getComponentInParent<RigidBody>();
    state_->attachedLayout = layout;
  }
  return state_->attached;
}

Bounds Collider::bounds() const {
  if (!state_->physics) {
    Vector3 p = node().position();
    return {p, p};
  }
  return state_->physics->boundsOf(*this);
}

bool Collider::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
  // The hit is cleared so that the caller does not read an earlier result.
  if (!state_->physics) {
    hit = {};
    return false;
  }
  return state_->physics->raycastCollider(*this, origin, direction, maxDistance, hit);
}

void BoxCollider::setSize(Vector3 size) {
  size_ = size;
  shapeChanged();
}

void BoxCollider::visitFields(FieldVisitor& f) {
  Collider::visitFields(f);
  field(f, "size", size_, kAboveZero);
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void SphereCollider::visitFields(FieldVisitor& f) {
  Collider::visitFields(f);
  field(f, "radius", radius_, kAboveZero);
}

void CapsuleCollider::setRadius(float radius) {
  // Setting the same radius again costs no rebuild.
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height == height_) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  direction_ = axis;
  shapeChanged();
}

namespace {
constexpr std::string_view kAxisNames[] = {"X", "Y", "Z"};
}

void CapsuleCollider::visitFields(FieldVisitor& f) {
  Collider::visitFields(f);
  field(f, "radius", radius_, kAboveZero);
  field(f, "height", height_, kAboveZero);
  enumField(f, "direction", direction_, kAxisNames);
}

// Both lists are replaced before the one shapeChanged. Three indices make a triangle and leftovers
// are ignored (seven give two); each must be a valid position in vertices.
void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

void MeshCollider::setSharedMesh(Mesh* mesh) {
  mesh_ = mesh;
  shapeChanged();
}

// A convex shape is built from the vertices alone; otherwise at least one triangle is needed.
void MeshCollider::setConvex(bool convex) {
  convex_ = convex;
  shapeChanged();
}

void MeshCollider::visitFields(FieldVisitor& f) {
  Collider::visitFields(f);
  field(f, "vertices", vertices_);
  field(f, "triangles", triangles_);
  field(f, "mesh", mesh_);
  field(f, "convex", convex_);
}

}  // namespace airtime
