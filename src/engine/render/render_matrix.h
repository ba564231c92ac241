// The 4 × 4 matrices the renderer hands to GL, column-major as GL reads them: a camera's view and projection,
// a node's model matrix, and what the shaders need derived from them.
#pragma once

#include <array>

#include "platform/render.h"
#include "platform/vector.h"

namespace airtime {

class Node;

using Matrix = std::array<float, 16>;
using Matrix3 = std::array<float, 9>;

inline constexpr Matrix kIdentityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix multiply(const Matrix& a, const Matrix& b);
Matrix fromColumns(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3);
// Camera axes: x right, y up, z forward (left-handed, like the world).
Matrix viewMatrix(const Camera& camera);
// Maps camera depth near..far to -1..1 with +z into the screen, matching Camera's viewport points.
Matrix projectionMatrix(const Camera& camera);
// The node's axes and position (its scale included).
Matrix nodeMatrix(const Node& node);
// A primitive of the renderer's size and centre, from the unit box into the world.
Matrix primitiveMatrix(const MeshRenderer& renderer);
// Turns the model's normals into world normals (up to length, which the shaders normalise): the inverse
// transpose of its upper 3 × 3, so normals stay square to faces under a stretch and keep facing out in a mirror.
Matrix3 normalMatrix(const Matrix& model);
// True when the model turns space inside out (an odd number of negative scales): its faces' winding reverses.
bool mirrors(const Matrix& model);
Vector3 transformPoint(const Matrix& m, Vector3 p);

}  // namespace airtime
