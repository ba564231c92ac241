// Where a sphere moving along a straight line first touches one shape, worked out exactly for the shapes
// scenery and bodies are mostly made of: boxes (with Bullet's rounded margin), spheres, capsules and triangle
// meshes (met from either side). Bullet's own sweep finds the same contact by iterating towards it, to a
// millimetre and at many times the cost.
#pragma once

#include <btBulletCollisionCommon.h>

namespace airtime {

enum class SphereCast {
  Miss,
  Hit,
  NotExact,  // a shape this does not know (a hull, a scaled shape): sweep it with Bullet instead
};

struct SphereCastHit {
  float distance = 0.0f;  // how far the sphere's centre moved
  btVector3 point;        // where it touches the shape, on the shape's surface
  btVector3 normal;       // the shape's outward normal there, towards the sphere
};

// The sphere of `radius` starting with its centre at `from` and moving along unit `direction` for `length`,
// against `shape` placed at `pose`. A sphere that starts touching or inside the shape hits it at once when it
// moves into it and misses it when it moves away, as Bullet's sweeps do.
SphereCast castSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                      const btVector3& direction, float length, float radius, SphereCastHit& hit);

// Hands `visit` each triangle of the mesh whose box in the mesh's tree meets the box swept by a sphere of `radius`
// from `from` to `to` (in the mesh's axes), in the tree's order: every triangle Bullet's own sweep of the tree
// hands out, in the same order, and a few more whose boxes lie beyond the sphere's reach. False, with nothing
// handed, for a tree it does not read (not quantized, or not one part of float vertices and int indices).
bool sweepTree(btBvhTriangleMeshShape& mesh, const btVector3& from, const btVector3& to, float radius,
               btTriangleCallback& visit);

}  // namespace airtime
