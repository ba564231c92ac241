#include "engine/physics/mesh_shapes.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"

namespace airtime {
namespace {

// A new triangle mesh shape searches all its triangles six times for its bounding box (once for each side) unless
// its mesh brings the box: this is the box those searches find, in one pass as the triangles are added. Each side
// is the coordinate of the first vertex furthest that way, plus or minus the new shape's margin, zero (so a
// greatest coordinate of -0 is +0 there, as in Bullet).
class MeshBox {
 public:
  void add(const btVector3& p) {
    for (int i = 0; i < 3; ++i) {
      if (p[i] > highest_[i]) highest_[i] = p[i];
      if (p[i] < lowest_[i]) lowest_[i] = p[i];
    }
  }
  btVector3 low() const { return lowest_ - btVector3(kMargin, kMargin, kMargin); }
  btVector3 high() const { return highest_ + btVector3(kMargin, kMargin, kMargin); }

 private:
  static constexpr btScalar kMargin = 0.0f;
  btVector3 lowest_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  btVector3 highest_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
};

}  // namespace

std::shared_ptr<btCollisionShape> meshShape(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                            bool convex, Vector3 s) {
  std::shared_ptr<btCollisionShape> shape;
  if (convex) {
    if (vertices.empty()) return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vector3 p : vertices) hull->addPoint(toBt(scale(p, s)), false);
    hull->recalcLocalAabb();
    shape = std::move(hull);
  } else {
    if (triangles.size() < 3) return nullptr;
    // Bullet's classes bring their own aligned allocation, which make_shared would bypass.
    std::shared_ptr<btTriangleMesh> data(new btTriangleMesh());
    MeshBox box;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      btVector3 corners[3];
      for (std::size_t k = 0; k < 3; ++k) {
        corners[k] = toBt(scale(vertices[static_cast<std::size_t>(triangles[i + k])], s));
        box.add(corners[k]);
      }
      data->addTriangle(corners[0], corners[1], corners[2]);
    }
    data->setPremadeAabb(box.low(), box.high());
    shape = std::shared_ptr<btCollisionShape>(new btBvhTriangleMeshShape(data.get(), true),
                                              [data](btCollisionShape* tree) { delete tree; });
  }
  shape->setMargin(std::min(shape->getMargin(), 0.01f));
  return shape;
}

std::shared_ptr<btCollisionShape> MeshShapes::shapeOf(const Mesh& mesh, bool convex, Vector3 s) {
  Key key{mesh.path(), mesh.revision(), convex, s.x, s.y, s.z};
  std::weak_ptr<btCollisionShape>& entry = shapes_[key];
  std::shared_ptr<btCollisionShape> shape = entry.lock();
  if (!shape) {
    shape = meshShape(mesh.vertices(), mesh.triangles(), convex, s);
    entry = shape;
  }
  return shape;
}

}  // namespace airtime
