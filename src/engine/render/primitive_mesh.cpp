#include "engine/render/primitive_mesh.h"

#include <cmath>

namespace airtime {
namespace {

constexpr int kSegments = 24;

class Builder {
 public:
  std::uint32_t vertex(Vector3 p, Vector3 n) {
    for (float v : {p.x, p.y, p.z, n.x, n.y, n.z}) mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh.vertexCount() - 1);
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
  // A flat face of three or four corners, all with one normal.
  void face(std::initializer_list<Vector3> corners, Vector3 normal) {
    std::uint32_t first = static_cast<std::uint32_t>(mesh.vertexCount());
    for (Vector3 c : corners) vertex(c, normal);
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) triangle(first, first + i, first + i + 1);
  }
  MeshData mesh;
};

void box(Builder& b) {
  const float h = 0.5f;
  b.face({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
  b.face({{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0});
  b.face({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0});
  b.face({{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, {0, -1, 0});
  b.face({{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, {0, 0, 1});
  b.face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1});
}

void wedge(Builder& b) {
  const float h = 0.5f;
  Vector3 slope = Vector3{0, 1, -1}.normalized();
  b.face({{-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}}, slope);
  b.face({{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, {0, -1, 0});
  b.face({{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, {0, 0, 1});
  b.face({{h, -h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
  b.face({{-h, -h, h}, {-h, h, h}, {-h, -h, -h}}, {-1, 0, 0});
}

// A ring of points about the y axis at height y and radius r, with normals tilted by ny.
std::uint32_t ring(Builder& b, float y, float r, float ny, float nr) {
  std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertexCount());
  for (int i = 0; i <= kSegments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    float c = std::cos(a), s = std::sin(a);
    b.vertex({r * c, y, r * s}, Vector3{nr * c, ny, nr * s}.normalized());
  }
  return first;
}

void joinRings(Builder& b, std::uint32_t lower, std::uint32_t upper) {
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    b.triangle(lower + i, upper + i, upper + i + 1);
    b.triangle(lower + i, upper + i + 1, lower + i + 1);
  }
}

void cap(Builder& b, float y, float normalY) {
  std::uint32_t centre = b.vertex({0, y, 0}, {0, normalY, 0});
  std::uint32_t edge = ring(b, y, 0.5f, normalY, 0.0f);
  for (std::uint32_t i = 0; i < kSegments; ++i) b.triangle(centre, edge + i, edge + i + 1);
}

void cylinder(Builder& b) {
  joinRings(b, ring(b, -0.5f, 0.5f, 0.0f, 1.0f), ring(b, 0.5f, 0.5f, 0.0f, 1.0f));
  cap(b, 0.5f, 1.0f);
  cap(b, -0.5f, -1.0f);
}

// Rings from the bottom pole to the top pole; a capsule stretches the middle by `straight`.
void roundShape(Builder& b, float radius, float straight) {
  const int stacks = 12;
  std::uint32_t previous = 0;
  for (int j = 0; j <= stacks; ++j) {
    float phi = kPi * (static_cast<float>(j) / stacks - 0.5f);  // -90..90 degrees
    float ny = std::sin(phi), nr = std::cos(phi);
    float y = radius * ny + (j * 2 < stacks ? -straight : (j * 2 > stacks ? straight : 0.0f)) * 0.5f;
    std::uint32_t current = ring(b, y, radius * nr, ny, nr);
    if (j * 2 == stacks && straight > 0.0f) {
      // The capsule's straight middle: two rings of the same normal.
      std::uint32_t low = ring(b, -straight * 0.5f, radius, 0.0f, 1.0f);
      joinRings(b, previous, low);
      std::uint32_t high = ring(b, straight * 0.5f, radius, 0.0f, 1.0f);
      joinRings(b, low, high);
      current = high;
    } else if (j > 0) {
      joinRings(b, previous, current);
    }
    previous = current;
  }
}

void plane(Builder& b) {
  const float h = 0.5f;
  b.face({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 0});
}

// Turns a shape built about y to lie along another axis (a cyclic swap keeps its handedness).
void alignAxis(MeshData& mesh, PrimitiveAxis axis) {
  if (axis == PrimitiveAxis::Y) return;
  for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {  // positions and normals alike
    float x = mesh.vertices[i], y = mesh.vertices[i + 1], z = mesh.vertices[i + 2];
    if (axis == PrimitiveAxis::X) {  // y -> x, z -> y, x -> z
      mesh.vertices[i] = y, mesh.vertices[i + 1] = z, mesh.vertices[i + 2] = x;
    } else {  // y -> z, x -> y, z -> x
      mesh.vertices[i] = z, mesh.vertices[i + 1] = x, mesh.vertices[i + 2] = y;
    }
  }
}

}  // namespace

MeshData buildPrimitive(PrimitiveKind kind, PrimitiveAxis axis) {
  Builder b;
  switch (kind) {
    case PrimitiveKind::Box: box(b); break;
    case PrimitiveKind::Wedge: wedge(b); break;
    case PrimitiveKind::Cylinder: cylinder(b); break;
    case PrimitiveKind::Sphere: roundShape(b, 0.5f, 0.0f); break;
    case PrimitiveKind::Capsule:
      // Twice as long as wide, then pressed into the unit box.
      roundShape(b, 0.5f, 1.0f);
      for (std::size_t i = 1; i < b.mesh.vertices.size(); i += 6) b.mesh.vertices[i] *= 0.5f;
      break;
    case PrimitiveKind::Plane: plane(b); break;
  }
  if (kind == PrimitiveKind::Cylinder || kind == PrimitiveKind::Capsule) alignAxis(b.mesh, axis);
  return std::move(b.mesh);
}

}  // namespace airtime
