// The primitive shapes mesh renderers draw, built at run time in a unit box (-0.5..0.5 on every axis).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace airtime {

struct MeshData {
  // Position x, y, z then normal x, y, z per vertex.
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
  std::size_t vertexCount() const { return vertices.size() / 6; }
};

MeshData buildPrimitive(PrimitiveKind kind, PrimitiveAxis axis);

}  // namespace airtime
