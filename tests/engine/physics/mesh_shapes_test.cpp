// Triangle tree shapes of meshes: the bounding box meshShape hands Bullet with the mesh is the one Bullet would
// have searched the triangles for, to the bit, so the tree built inside it and every query of it are the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/mesh_shapes.h"
#include "engine/render/mesh_text.h"
#include "support/files.h"

namespace airtime {
namespace {

bool sameBits(const btVector3& a, const btVector3& b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

// The shape as Bullet makes it from the bare triangles, searching them for its box.
struct PlainShape {
  PlainShape(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 s) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
      data.addTriangle(toBt(scale(vertices[static_cast<std::size_t>(triangles[i])], s)),
                       toBt(scale(vertices[static_cast<std::size_t>(triangles[i + 1])], s)),
                       toBt(scale(vertices[static_cast<std::size_t>(triangles[i + 2])], s)));
    shape = std::make_unique<btBvhTriangleMeshShape>(&data, true);
  }
  btTriangleMesh data;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The same box, and the same tree of quantized nodes, as Bullet makes of the bare triangles.
void expectSameAsPlain(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 s) {
  auto made = std::dynamic_pointer_cast<btBvhTriangleMeshShape>(meshShape(vertices, triangles, false, s));
  ASSERT_NE(made, nullptr);
  PlainShape plain(vertices, triangles, s);
  EXPECT_TRUE(sameBits(made->getLocalAabbMin(), plain.shape->getLocalAabbMin()));
  EXPECT_TRUE(sameBits(made->getLocalAabbMax(), plain.shape->getLocalAabbMax()));
  const auto& a = made->getOptimizedBvh()->getQuantizedNodeArray();
  const auto& b = plain.shape->getOptimizedBvh()->getQuantizedNodeArray();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(&a[0], &b[0], sizeof(a[0]) * static_cast<std::size_t>(a.size())), 0);
}

TEST(MeshShapes, EachGameMeshHasTheBoxAndTreeBulletWouldFind) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(AIRTIME_ASSET_DIR) / "meshes")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::optional<MeshArrays> arrays = readPlainMeshText(readBytes(entry.path()));
    ASSERT_TRUE(arrays.has_value());
    if (arrays->triangles.size() < 3) continue;
    expectSameAsPlain(arrays->vertices, arrays->triangles, {1, 1, 1});
    expectSameAsPlain(arrays->vertices, arrays->triangles, {-2, 0.5f, 3});
    ++files;
  }
  EXPECT_GT(files, 10);
}

// Signed zeros on the box's sides, ties between vertices, a flat mesh and a mirrored one: Bullet keeps the first
// vertex furthest along each way and adds its margin of zero, which turns a greatest -0 into +0.
TEST(MeshShapes, BoxSidesFollowBulletsSearchAtZerosAndTies) {
  struct Case {
    const char* what;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Vector3 scale;
  };
  const Case cases[] = {
      {"negative zeros at every side", {{-0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f}}, {0, 1, 2},
       {1, 1, 1}},
      {"a -0 before a +0", {{-0.0f, 1, 2}, {0.0f, 1, -0.0f}, {-0.0f, -1, 0.0f}}, {0, 1, 2, 2, 1, 0}, {1, 1, 1}},
      {"a +0 before a -0", {{0.0f, -0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, -0.0f}}, {0, 1, 2}, {1, 1, 1}},
      {"flat, mirrored", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 2, 1, 3, 2}, {-1, 1, -1}},
      {"scaled to nothing on one axis", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, {0, 1, 2}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameAsPlain(c.vertices, c.triangles, c.scale);
  }
}

}  // namespace
}  // namespace airtime
