// Vertex and index buffers on the GPU in the one vertex layout every shader of the renderer reads. Needs the
// renderer's context current.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/vector.h"

namespace airtime {

struct Vertex {
  Vector3 position;
  Vector3 normal{0, 1, 0};
  Vector2 uv;
  Color color = Color::white();
};

// Geometry built on the CPU before upload: particles, text, projected quads.
struct VertexData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Two triangles a, b, c and a, c, d.
  void addQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the buffers' contents (made on first use).
  void upload(const VertexData& data);
  void draw() const;
  int indexCount() const { return indexCount_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  int indexCount_ = 0;
};

}  // namespace airtime
