#include "engine/physics/mesh_shapes.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"

namespace airtime {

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
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
      data->addTriangle(toBt(scale(vertices[static_cast<std::size_t>(triangles[i])], s)),
                        toBt(scale(vertices[static_cast<std::size_t>(triangles[i + 1])], s)),
                        toBt(scale(vertices[static_cast<std::size_t>(triangles[i + 2])], s)));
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
