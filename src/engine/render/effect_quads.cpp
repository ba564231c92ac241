/*
 * Builds textured quads in world space. Particles are spanned by the camera's axes, while a
 * projector casts one ray and its image is laid flat on the plane of the surface at the hit point.
 */
#include "engine/render/effect_quads.h"

#include <cmath>

#include "platform/node.h"

namespace airtime {

VertexData particleQuads(const ParticleSystem& system, Vector3 cameraRight, Vector3 cameraUp, Color color) {
  VertexData data;
  // With the camera looking along +z, right × up points away from it, so the negated product faces
  // the viewer.
  Vector3 facing = cross(cameraRight, cameraUp) * -1.0f;
  for (const Particle& p : system.particles()) {
    Vector3 r = cameraRight * (0.5f * p.size), u = cameraUp * (0.5f * p.size);
    data.addQuad({p.position - r - u, facing, {0, 0}, color}, {p.position - r + u, facing, {0, 1}, color},
                 {p.position + r + u, facing, {1, 1}, color}, {p.position + r - u, facing, {1, 0}, color});
  }
  return data;
}

namespace {

// The part of `axis` along the plane of `normal`, or `fallback`'s when axis stands on the plane.
Vector3 alongPlane(Vector3 axis, Vector3 normal, Vector3 fallback) {
  // Taking out the part along the normal leaves the part in the plane; this needs a normal of unit
  // length.
  Vector3 flat = axis - normal * dot(normal, axis);
  if (flat.sqrMagnitude() < 1e-6f) flat = fallback - normal * dot(normal, fallback);
  return flat.normalized();
}

constexpr float kLift = 0.02f;  // metres off the surface, so the image never sinks into it

}  // namespace

std::optional<VertexData> projectedQuad(const Projector& projector, Physics& physics, Color color) {
  const Node& node = projector.node();
  Vector3 forward = node.forward();
  float reach = projector.farClipPlane - projector.nearClipPlane;
  // Written as a negation so that a NaN reach is turned away as well as a zero or negative one.
  if (!(reach > 0.0f)) return std::nullopt;
  RaycastHit hit;
  Vector3 start = node.position() + forward * projector.nearClipPlane;
  if (!physics.raycast(start, forward, hit, reach, ~kProjectorIgnoredLayers)) return std::nullopt;

  // The ray starts on the near plane, so that distance is added back to measure from the node:
  // near 1, hit at 9 and 60 degrees give 10 × tan 30° ≈ 5.77.
  float halfHeight = projector.orthographic
                         ? projector.orthographicSize
                         : (projector.nearClipPlane + hit.distance) * std::tan(projector.fieldOfView * 0.5f * kDeg2Rad);
  float halfWidth = halfHeight * projector.aspectRatio;
  Vector3 n = hit.normal;
  // The node's right is perpendicular to its up, so it still has a direction in the plane when up
  // stands along the normal.
  Vector3 up = alongPlane(node.up(), n, node.right());
  Vector3 right = cross(n, up);
  if (dot(right, node.right()) < 0.0f) right = right * -1.0f;  // the projector's right, not its mirror
  Vector3 centre = hit.point + n * kLift;
  Vector3 r = right * halfWidth, u = up * halfHeight;
  VertexData data;
  data.addQuad({centre - r - u, n, {0, 0}, color}, {centre - r + u, n, {0, 1}, color},
               {centre + r + u, n, {1, 1}, color}, {centre + r - u, n, {1, 0}, color});
  return data;
}

}  // namespace airtime
