// Meshes built at run time or read from files, and the component that gives a node its mesh. A mesh
// renderer on the same node draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/asset.h"
#include "platform/bounds.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/node.h"
#include "platform/vector.h"

namespace airtime {

// Vertices in the node's axes, three indices per triangle, and optional per-vertex texture coordinates,
// colours and normals (each either empty or one per vertex). Triangles wind clockwise seen from the front;
// a perspective camera shows an opaque surface from the front only.
class Mesh final : public Asset {
 public:
  explicit Mesh(std::string path = {}) : Asset(std::move(path)) {}

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vector3>& normals() const { return normals_; }

  // Replacing the vertices drops per-vertex data and triangles of another length, so set them first.
  void setVertices(std::vector<Vector3> vertices);
  // Indices outside the vertices are refused (false, nothing changed).
  bool setTriangles(std::vector<int> triangles);
  // Each must hold one entry per vertex, or be empty; false (nothing changed) otherwise.
  bool setUv(std::vector<Vector2> uv);
  bool setColors(std::vector<Color> colors);
  bool setNormals(std::vector<Vector3> normals);
  void clear();

  // Area-weighted vertex normals from the triangles (a vertex no triangle uses gets up).
  void recalculateNormals();
  void recalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Rises with every change, so the renderer knows when to upload it again.
  std::uint64_t revision() const { return revision_; }

 private:
  void changed() { ++revision_; }

  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<Vector3> normals_;
  Bounds bounds_;
  std::uint64_t revision_ = 0;
};

// The mesh a node draws: an asset from a file (the `mesh` field, "@meshes/NAME.mesh.json") or one made at
// run time and owned here.
class MeshFilter final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;

  Mesh* mesh() const { return mesh_.get(); }
  void setMesh(Mesh* shared);
  // Takes ownership of a mesh made at run time (a skid mark, a meter).
  void setMesh(std::shared_ptr<Mesh> owned);
  // A new empty mesh owned by this filter.
  Mesh& createMesh();

 private:
  Ref<Mesh> mesh_;
  std::shared_ptr<Mesh> owned_;
};

}  // namespace airtime
