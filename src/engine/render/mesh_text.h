// A mesh file in the plain layout the content scripts write ({"vertices": [[x, y, z], ...], "triangles": [i, ...],
// "uv": [[u, v], ...], "colors": [[r, g, b, a], ...]}, plain JSON numbers) read from the JSON parser's events, without
// building a JSON document first: a big terrain's file takes about half the time the general reader takes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/vector.h"

namespace airtime {

struct MeshArrays {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
};

// The arrays, with the numbers the general reader would make of them; nullopt for any text outside the plain
// layout (a comment, another key, a key twice, a number the general reader refuses, a fault of any kind), which
// the general reader then reads and reports on.
std::optional<MeshArrays> readPlainMeshText(std::string_view text);

}  // namespace airtime
