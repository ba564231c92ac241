/*
 * Builds the matrices that carry a point from a node or primitive into the world, then into camera
 * space, then into clip space, and derives normals and winding from the model matrix. Row r of
 * column c sits at index c * 4 + r, so a model's position is in elements 12 to 14. The functions
 * keep no state between calls.
 */
#include "engine/render/render_matrix.h"

#include <cmath>

#include "platform/node.h"

namespace airtime {

// The right-hand matrix acts first, so projection times view is multiply(projection, view).
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = sum;
    }
  return m;
}

Matrix fromColumns(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3) {
  return {c0.x, c0.y, c0.z, 0, c1.x, c1.y, c1.z, 0, c2.x, c2.y, c2.z, 0, c3.x, c3.y, c3.z, 1};
}

// The camera's axes become rows, which undoes its rotation because they are perpendicular unit
// vectors; the last column brings the camera's own position to zero.
Matrix viewMatrix(const Camera& camera) {
  const Node& node = camera.node();
  Vector3 r = node.right(), u = node.up(), f = node.forward(), p = node.position();
  return {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0, -dot(r, p), -dot(u, p), -dot(f, p), 1};
}

Matrix projectionMatrix(const Camera& camera) {
  float n = camera.nearClipPlane, f = camera.farClipPlane, aspect = camera.aspect();
  if (camera.orthographic) {
    float h = camera.orthographicSize;
    // `h` is half the view's height: y = h lands on 1. Depth stays linear, as w remains 1.
    return {1 / (h * aspect), 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, 2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
  }
  float t = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  // w receives the depth, which the GPU then divides by. With near 1 and far 3, z becomes 2 *
  // depth - 3: depth 1 gives -1 / 1 = -1, and depth 3 gives 3 / 3 = 1.
  return {1 / (t * aspect), 0, 0, 0, 0, 1 / t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
}

Matrix nodeMatrix(const Node& node) {
  return fromColumns(node.transformVector(Vector3::right()), node.transformVector(Vector3::up()),
                     node.transformVector(Vector3::forward()), node.position());
}

namespace {
// Keeps a flat size from zeroing a column, which would also zero two of the cross products in
// normalMatrix. Larger negative sizes keep their sign and still mirror.
float atLeast(float v) { return std::fabs(v) < 1e-4f ? 1e-4f : v; }
}  // namespace

Matrix primitiveMatrix(const MeshRenderer& renderer) {
  const Node& node = renderer.node();
  Vector3 size = renderer.size;
  if (renderer.primitive == PrimitiveKind::Plane) size.y = 1.0f;  // flat anyway
  return fromColumns(node.transformVector(Vector3::right() * atLeast(size.x)),
                     node.transformVector(Vector3::up() * atLeast(size.y)),
                     node.transformVector(Vector3::forward() * atLeast(size.z)), node.transformPoint(renderer.center));
}

// Stretching x by 2 gives columns (1, 0, 0), (0, 2, 0) and (0, 0, 2), so a slanted normal leans
// away from x.
Matrix3 normalMatrix(const Matrix& model) {
  Vector3 c0{model[0], model[1], model[2]}, c1{model[4], model[5], model[6]}, c2{model[8], model[9], model[10]};
  // The inverse transpose is the cofactor matrix over the determinant; only the determinant's sign matters.
  Vector3 n0 = cross(c1, c2), n1 = cross(c2, c0), n2 = cross(c0, c1);
  float sign = mirrors(model) ? -1.0f : 1.0f;
  n0 = n0 * sign;
  n1 = n1 * sign;
  n2 = n2 * sign;
  return {n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z};
}

// The triple product is the determinant of the upper 3 × 3; a flattened model gives zero and
// counts as not mirrored.
bool mirrors(const Matrix& model) {
  Vector3 c0{model[0], model[1], model[2]}, c1{model[4], model[5], model[6]}, c2{model[8], model[9], model[10]};
  return dot(c0, cross(c1, c2)) < 0.0f;
}

// Takes w as 1 and ignores the bottom row, so it suits model and view matrices but not a
// perspective projection.
Vector3 transformPoint(const Matrix& m, Vector3 p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

}  // namespace airtime
