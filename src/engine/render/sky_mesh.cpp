/*
 * Builds the sky's two meshes as plain vertex and index lists around the origin. The dome is a
 * grid of rings by segments, each point at unit distance, while the disc is a fan of triangles
 * round one centre vertex with a band outside it where alpha drops to zero. Neither function keeps
 * state or needs the other to have run.
 */
#include "engine/render/sky_mesh.h"

#include <cmath>

#include "platform/mathf.h"

namespace airtime {
namespace {

constexpr int kSkySegments = 48;
constexpr float kRings[] = {-90, -30, -12, -5, -2, 0, 2, 5, 9, 15, 24, 36, 52, 70, 90};  // degrees up
constexpr Color kSunDiscColor{1.0f, 0.98f, 0.9f, 1.0f};

}  // namespace

VertexData skyDome() {
  VertexData data;
  constexpr int rings = static_cast<int>(std::size(kRings));
  for (float elevation : kRings) {
    float up = std::sin(elevation * kDeg2Rad), across = std::cos(elevation * kDeg2Rad);
    // The loop includes s == kSkySegments, so a ring has 49 vertices and the last lies where the
    // first does. That lets the index loop use s + 1 without wrapping; at(1, 0) is 49 for the same
    // reason.
    for (int s = 0; s <= kSkySegments; ++s) {
      float around = 2.0f * kPi * static_cast<float>(s) / kSkySegments;
      Vertex v;
      v.position = {across * std::sin(around), up, across * std::cos(around)};
      data.vertices.push_back(v);
    }
  }
  auto at = [](int ring, int s) { return static_cast<std::uint32_t>(ring * (kSkySegments + 1) + s); };
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < kSkySegments; ++s)
      data.indices.insert(data.indices.end(),
                          {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r, s + 1)});
  return data;
}

VertexData sunDisc(Vector3 towardsSun, float radiusDegrees) {
  // The cross product with up shrinks to nothing as the sun nears the vertical and could not be
  // normalised, so within about 8 degrees of it the right axis is taken instead.
  Vector3 side = std::fabs(towardsSun.y) < 0.99f ? cross(Vector3::up(), towardsSun) : Vector3::right();
  side = side.normalized();
  Vector3 over = cross(towardsSun, side);
  // The disc lies in the plane one unit away, where an angle's tangent is its length: 45 degrees
  // would reach 1.
  float reach = std::tan(radiusDegrees * kDeg2Rad);
  constexpr int segments = 24;
  constexpr float kSoftFrom = 0.8f;  // share of the radius that stays opaque
  VertexData data;
  Vertex centre;
  centre.position = towardsSun;
  centre.color = kSunDiscColor;
  data.vertices.push_back(centre);
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / segments;
    Vector3 out = side * std::cos(a) + over * std::sin(a);
    Vertex inner, rim;
    inner.position = towardsSun + out * (reach * kSoftFrom);
    inner.color = kSunDiscColor;
    rim.position = towardsSun + out * reach;
    rim.color = {kSunDiscColor.r, kSunDiscColor.g, kSunDiscColor.b, 0.0f};
    data.vertices.push_back(inner);
    data.vertices.push_back(rim);
  }
  for (int s = 0; s < segments; ++s) {
    // Vertex 0 is the centre, so segment 23 owns vertices 47 and 48, and the modulo joins it back
    // to 1 and 2.
    auto inner = static_cast<std::uint32_t>(1 + 2 * s), rim = inner + 1;
    auto nextInner = static_cast<std::uint32_t>(1 + 2 * ((s + 1) % segments)), nextRim = nextInner + 1;
    data.indices.insert(data.indices.end(), {0, inner, nextInner, inner, rim, nextRim, inner, nextRim, nextInner});
  }
  return data;
}

}  // namespace airtime
