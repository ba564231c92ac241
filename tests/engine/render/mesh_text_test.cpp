// The quick reader of mesh files in the plain layout: the same numbers as the general reader, and every other
// text left to the general reader.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "engine/render/mesh_text.h"
#include "platform/mesh.h"
#include "support/files.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  static_assert(sizeof(T) % sizeof(float) == 0);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto* x = reinterpret_cast<const float*>(&a[i]);
    auto* y = reinterpret_cast<const float*>(&b[i]);
    for (std::size_t k = 0; k < sizeof(T) / sizeof(float); ++k)
      if (!sameBits(x[k], y[k])) return false;
  }
  return true;
}

class MeshTextTest : public EngineTest {
 protected:
  const Mesh& load(const std::string& path, std::string_view text) {
    writeAsset(path, text);
    return dynamic_cast<Mesh&>(engine().assets().assetAt(path, typeid(Mesh)));
  }
};

// Each of the game's meshes read quickly and, behind a comment the quick reader leaves alone, by the general
// reader: the same mesh to the bit.
TEST_F(MeshTextTest, TheGamesMeshesComeOutAsTheGeneralReaderMakesThem) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(AIRTIME_ASSET_DIR) / "meshes")) {
    std::string text = readBytes(entry.path());
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(readPlainMeshText(text).has_value());
    const Mesh& quick = load("meshes/quick_" + name, text);
    const Mesh& general = load("meshes/general_" + name, "// by the general reader\n" + text);
    EXPECT_TRUE(sameBits(quick.vertices(), general.vertices()));
    EXPECT_EQ(quick.triangles(), general.triangles());
    EXPECT_TRUE(sameBits(quick.uv(), general.uv()));
    EXPECT_TRUE(sameBits(quick.colors(), general.colors()));
    EXPECT_TRUE(sameBits(quick.normals(), general.normals()));
    ++files;
  }
  EXPECT_GT(files, 10);
}

TEST(MeshText, ReadsNumbersAsTheGeneralReaderDoes) {
  auto arrays = readPlainMeshText(
      " {\"vertices\" : [ [-0, -0.0, 1e2] ,[0.1,2.5E-1,-1000000000]],\n\t\"triangles\":[0,1,0],\r\n"
      "\"uv\":[[0.5,1],[3e-5,1.0000000596046447753906250001]], \"colors\": [[1,0.25,0,1],[0,0,0,0]]} \n");
  ASSERT_TRUE(arrays.has_value());
  ASSERT_EQ(arrays->vertices.size(), 2u);
  // An integer zero is a plain zero to the general reader, whatever its sign; a fraction keeps its sign.
  EXPECT_TRUE(sameBits(arrays->vertices[0].x, 0.0f));
  EXPECT_TRUE(sameBits(arrays->vertices[0].y, -0.0f));
  EXPECT_EQ(arrays->vertices[0].z, 100.0f);
  EXPECT_EQ(arrays->vertices[1].x, static_cast<float>(0.1));
  EXPECT_EQ(arrays->vertices[1].z, -1e9f);
  EXPECT_EQ(arrays->triangles, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(arrays->uv[1].x, static_cast<float>(3e-5));
  // Rounded to the nearest double first, as the general reader does, this lies halfway between two floats and
  // goes to the even one; rounded straight to a float it would go up.
  EXPECT_EQ(arrays->uv[1].y, 1.0f);
  EXPECT_EQ(arrays->colors[0].g, 0.25f);
  EXPECT_TRUE(readPlainMeshText("{}").has_value());
  EXPECT_TRUE(readPlainMeshText("{\"vertices\": []}").has_value());
}

TEST(MeshText, LeavesEveryOtherTextToTheGeneralReader) {
  const char* texts[] = {
      "",
      "[]",
      "// a comment\n{}",
      "{\"vertices\": [], \"normals\": []}",
      "{\"vertices\": [], \"vertices\": []}",
      "{\"vertices\": []} x",
      "{\"vertices\": [],}",
      "{\"vertices\": [[0, 0]]}",
      "{\"vertices\": [[0, 0, 0, 0]]}",
      "{\"vertices\": [[01, 0, 0]]}",
      "{\"vertices\": [[1., 0, 0]]}",
      "{\"vertices\": [[.5, 0, 0]]}",
      "{\"vertices\": [[+1, 0, 0]]}",
      "{\"vertices\": [[1e400, 0, 0]]}",
      "{\"vertices\": [[1000000001, 0, 0]]}",
      "{\"vertices\": [[\"1\", 0, 0]]}",
      "{\"vertices\": [[0, 0, 0]], \"triangles\": [0.0]}",
      "{\"vertices\": [[0, 0, 0]], \"triangles\": [-1]}",
      "{\"vertices\": [[0, 0, 0]], \"triangles\": [2147483648]}",
      "{\"vertices\": {}}",
  };
  for (const char* text : texts) EXPECT_FALSE(readPlainMeshText(text).has_value()) << text;
}

}  // namespace
}  // namespace airtime
