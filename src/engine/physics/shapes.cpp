/*
 * Turns a collider's fields and its node's accumulated scale into a Bullet shape, and estimates a
 * volume from the same inputs. Boxes, spheres and capsules are built here with their sizes already
 * scaled, while meshes come from MeshShapes or straight from their own vertices. Colliders of
 * other types get no shape.
 */
#include "engine/physics/shapes.h"


#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/mesh_shapes.h"

namespace airtime {
namespace {

Vector3 lossyScale(const Node& node) {
  Vector3 s = Vector3::one();
  // Scales multiply up to the root without regard to rotation between nodes; the signs are dropped
  // below so a mirrored node still gives positive sizes. A -3 under a 2 gives 6.
  for (const Node* n = &node; n != nullptr; n = n->parent()) s = scale(s, n->localScale());
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float largest(Vector3 v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

bool buildShape(const Collider& collider, Collider::State& state, MeshShapes& meshes) {
  state.shape.reset();
  Vector3 s = lossyScale(collider.node());
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    state.shape = std::make_unique<btBoxShape>(toBt(scale(box->size(), s) * 0.5f));
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    state.shape = std::make_unique<btSphereShape>(sphere->radius() * largest(s));
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    float r = capsule->radius();
    // Height counts both rounded ends; it never falls below the two ends themselves.
    auto cylinder = [&](float axisScale, float acrossScale) {
      float radius = r * acrossScale;
      // Bullet takes the length between the end centres: radius 0.5 and height 2 along Y at scale
      // (1, 3, 2) give radius 1 and length 6 - 2 = 4.
      return std::pair{radius, std::max(0.0f, capsule->height() * axisScale - 2.0f * radius)};
    };
    switch (capsule->direction()) {
      case CapsuleCollider::Axis::X: {
        auto [radius, length] = cylinder(s.x, std::max(s.y, s.z));
        state.shape = std::make_unique<btCapsuleShapeX>(radius, length);
        break;
      }
      case CapsuleCollider::Axis::Y: {
        auto [radius, length] = cylinder(s.y, std::max(s.x, s.z));
        state.shape = std::make_unique<btCapsuleShape>(radius, length);
        break;
      }
      case CapsuleCollider::Axis::Z: {
        auto [radius, length] = cylinder(s.z, std::max(s.x, s.y));
        state.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
        break;
      }
    }
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
    const Mesh* asset = mesh->sharedMesh();
    state.shape = asset && !asset->path().empty() ? meshes.shapeOf(*asset, mesh->convex(), s)
                                                  : meshShape(mesh->vertices(), mesh->triangles(), mesh->convex(), s);
    return state.shape != nullptr;
  } else {
    return false;
  }
  // Caps the margin, which rounds a box's corners inside its unchanged outer size; a smaller
  // margin stays as it is. Meshes have returned above and keep theirs.
  state.shape->setMargin(std::min(state.shape->getMargin(), 0.01f));
  return true;
}

float shapeVolume(const Collider& collider) {
  Vector3 s = lossyScale(collider.node());
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    Vector3 d = scale(box->size(), s);
    return std::fabs(d.x * d.y * d.z);
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    float r = sphere->radius() * largest(s);
    return 4.0f / 3.0f * kPi * r * r * r;
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    float r = capsule->radius() * largest(s);
    float length = std::max(0.0f, capsule->height() * largest(s) - 2.0f * r);
    // Cylinder πr²·length plus the two ends, which together make one sphere of 4/3·πr³.
    return kPi * r * r * (length + 4.0f / 3.0f * r);
  }
  return 1.0f;  // meshes: weight by count, not volume
}

}  // namespace airtime
