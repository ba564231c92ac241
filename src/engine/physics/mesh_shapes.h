// Collision shapes of mesh colliders, and those of mesh assets shared by every collider that uses the same mesh
// at the same scale: a level's twelve river pieces need one triangle tree, not twelve (building one of a big
// piece takes milliseconds). A shared shape is only read by Bullet, so sharing it changes no result.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/mesh.h"
#include "platform/vector.h"

namespace airtime {

// A convex hull of the vertices, or a tree of the triangles (three indices each), scaled; it owns the data it
// points into. Null without vertices, or without a triangle when not convex.
std::shared_ptr<btCollisionShape> meshShape(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                            bool convex, Vector3 scale);

class MeshShapes {
 public:
  // The shape of a mesh asset (one with a path) as meshShape makes it, made once for as long as a collider uses it.
  std::shared_ptr<btCollisionShape> shapeOf(const Mesh& mesh, bool convex, Vector3 scale);

 private:
  // The asset's path and revision, convex, and the scale's three numbers.
  using Key = std::tuple<std::string, std::uint64_t, bool, float, float, float>;
  std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
};

}  // namespace airtime
