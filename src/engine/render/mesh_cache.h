// The GPU copies of the meshes drawn: primitive shapes, made once, and run-time or file meshes, uploaded
// again whenever their revision changes. A mesh that is destroyed loses its copy at the next prune().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/gpu_mesh.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace airtime {

// A run-time mesh as vertices to upload: its colours (white when it has none), uv and normals (computed
// from the triangles when it has none).
VertexData vertexDataOf(const Mesh& mesh);
// A primitive shape in its unit box, white, uv left at zero.
VertexData vertexDataOf(PrimitiveKind kind, PrimitiveAxis axis);

class MeshCache {
 public:
  const GpuMesh& primitive(PrimitiveKind kind, PrimitiveAxis axis);
  const GpuMesh& mesh(const Mesh& mesh);
  // Forgets the copies of destroyed meshes.
  void prune();
  // Frees every GPU copy (while the context is still there).
  void clear();
  // Uploads so far (a test sees a replaced mesh go up again).
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    std::shared_ptr<const bool> alive;  // the mesh's own life flag: another mesh at the same address differs
    std::uint64_t revision = 0;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::map<std::pair<int, int>, std::unique_ptr<GpuMesh>> primitives_;
  std::map<const Mesh*, Entry> meshes_;
  int uploads_ = 0;
};

}  // namespace airtime
