/*
 * Keeps a mesh's arrays in step with one another, and lets a MeshFilter borrow or own a mesh.
 * Vertices go in first, since triangles and per-vertex arrays are checked against their count. A
 * refused array leaves the old one in place, and each accepted edit ends in changed().
 */
#include "platform/mesh.h"

#include <algorithm>

namespace airtime {

// New vertices of the same count keep uv, colours and normals; another count drops them. Triangles
// stay if their indices still fit: going from 4 vertices to 3 drops them only if one uses index 3.
// Bounds are left as they were until recalculateBounds().
void Mesh::setVertices(std::vector<Vector3> vertices) {
  std::size_t count = vertices.size();
  vertices_ = std::move(vertices);
  if (uv_.size() != count) uv_.clear();
  if (colors_.size() != count) colors_.clear();
  if (normals_.size() != count) normals_.clear();
  bool inside = std::all_of(triangles_.begin(), triangles_.end(),
                            [count](int i) { return i >= 0 && static_cast<std::size_t>(i) < count; });
  if (!inside) triangles_.clear();
  changed();
}

bool Mesh::setTriangles(std::vector<int> triangles) {
  std::size_t count = vertices_.size();
  if (triangles.size() % 3 != 0) return false;
  for (int i : triangles)
    if (i < 0 || static_cast<std::size_t>(i) >= count) return false;
  triangles_ = std::move(triangles);
  changed();
  return true;
}

namespace {

template <class T>
bool setPerVertex(std::vector<T>& slot, std::vector<T> values, std::size_t vertexCount) {
  // An empty array is accepted whatever the vertex count, and removes the attribute.
  if (!values.empty() && values.size() != vertexCount) return false;
  slot = std::move(values);
  return true;
}

}  // namespace

bool Mesh::setUv(std::vector<Vector2> uv) {
  if (!setPerVertex(uv_, std::move(uv), vertices_.size())) return false;
  changed();
  return true;
}

bool Mesh::setColors(std::vector<Color> colors) {
  if (!setPerVertex(colors_, std::move(colors), vertices_.size())) return false;
  changed();
  return true;
}

bool Mesh::setNormals(std::vector<Vector3> normals) {
  if (!setPerVertex(normals_, std::move(normals), vertices_.size())) return false;
  changed();
  return true;
}

void Mesh::clear() {
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
  colors_.clear();
  normals_.clear();
  bounds_ = {};
  changed();
}

void Mesh::recalculateNormals() {
  std::vector<Vector3> sums(vertices_.size());
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Clockwise winding in left-handed axes: the cross product of the two edges points out of the front.
    Vector3 areaNormal = cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is as long as twice the triangle's area, so larger triangles pull a shared
    // vertex's normal further their way.
    sums[a] += areaNormal;
    sums[b] += areaNormal;
    sums[c] += areaNormal;
  }
  // A vertex in no triangle, or only in ones without area, sums to zero and has no direction to
  // normalise.
  for (Vector3& n : sums) n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up();
  normals_ = std::move(sums);
  changed();
}

void Mesh::recalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vector3& v : vertices_) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = {lo, hi};
  }
  changed();
}

void MeshFilter::visitFields(FieldVisitor& f) { field(f, "mesh", mesh_); }

void MeshFilter::setMesh(Mesh* shared) {
  owned_.reset();
  mesh_ = shared;
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> owned) {
  mesh_ = owned.get();
  owned_ = std::move(owned);
}

Mesh& MeshFilter::createMesh() {
  // The filter holds the new mesh, so the returned reference is good while it keeps it.
  setMesh(std::make_shared<Mesh>());
  return *owned_;
}

}  // namespace airtime
