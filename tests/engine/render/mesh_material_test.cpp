// Run-time meshes, materials and the drawing-asset files.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// A unit square on the ground, two triangles.
void makeQuad(Mesh& mesh) {
  // Vertices go in before triangles because indices are checked against the vertex count. The two
  // triangles share the diagonal from corner 0 to corner 2.
  mesh.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  EXPECT_TRUE(mesh.setTriangles({0, 1, 2, 0, 2, 3}));
}

TEST(MeshTest, ClockwiseTrianglesOnTheGroundFaceUpAndBoundsCoverThem) {
  Mesh mesh;
  makeQuad(mesh);
  mesh.recalculateNormals();
  mesh.recalculateBounds();
  // There is one normal per vertex, not per triangle corner, so six indices still give four
  // normals.
  ASSERT_EQ(mesh.normals().size(), 4u);
  for (Vector3 n : mesh.normals()) {
    EXPECT_NEAR(n.x, 0, 1e-6);
    EXPECT_NEAR(n.y, 1, 1e-6);
    EXPECT_NEAR(n.z, 0, 1e-6);
  }
  // The square is flat, so the box has no height: y is 0 in both min and max.
  EXPECT_EQ(mesh.bounds().min, (Vector3{0, 0, 0}));
  EXPECT_EQ(mesh.bounds().max, (Vector3{1, 0, 1}));
}

TEST(MeshTest, RefusesDataThatDoesNotFitTheVertices) {
  Mesh mesh;
  makeQuad(mesh);
  // Taken after the quad is built, so any change seen later would come from one of the refused
  // calls.
  std::uint64_t before = mesh.revision();
  // Four vertices allow the indices 0 to 3 only.
  EXPECT_FALSE(mesh.setTriangles({0, 1, 4}));  // no vertex 4
  EXPECT_FALSE(mesh.setTriangles({0, 1}));     // not whole triangles
  // One colour for four vertices is refused, as are two uv entries below; a list must match the
  // vertex count or be empty.
  EXPECT_FALSE(mesh.setColors({Color::white()}));
  EXPECT_FALSE(mesh.setUv({{0, 0}, {1, 1}}));
  // A refused list leaves the earlier one in place: the quad's two triangles, six indices.
  EXPECT_EQ(mesh.triangles().size(), 6u);
  EXPECT_EQ(mesh.revision(), before);
  EXPECT_TRUE(mesh.setColors({}));  // empty means none
}

TEST(MeshTest, FewerVerticesDropTrianglesAndPerVertexDataThatNoLongerFit) {
  Mesh mesh;
  makeQuad(mesh);
  ASSERT_TRUE(mesh.setColors(std::vector<Color>(4, Color::white())));
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});  // same count: everything stays
  EXPECT_EQ(mesh.colors().size(), 4u);
  EXPECT_EQ(mesh.triangles().size(), 6u);
  // Three vertices no longer match the four colours, and triangle 0, 2, 3 names a missing corner.
  // The whole triangle list goes, even though 0, 1, 2 would still fit.
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  EXPECT_TRUE(mesh.colors().empty());
  EXPECT_TRUE(mesh.triangles().empty());  // index 3 would dangle
}

TEST(MaterialTest, CopyIsIndependentAndUnsetPropertiesHaveDefaults) {
  Material original;
  EXPECT_EQ(original.color(), Color::white());
  // Reading an unset float gives 0 and does not create the property, which is why hasProperty is
  // asked after the read.
  EXPECT_FLOAT_EQ(original.getFloat("_Cutoff"), 0.0f);
  EXPECT_FALSE(original.hasProperty("_Cutoff"));
  original.setFloat("_Cutoff", 0.25f);
  original.blendMode = BlendMode::Cutout;
  // The copy is taken after the cutoff and blend mode are set, so it starts with both; the changes
  // below must then reach the copy alone.
  auto copy = original.copy();
  copy->setFloat("_Cutoff", 0.75f);
  copy->setColor({1, 0, 0, 1});
  EXPECT_FLOAT_EQ(original.getFloat("_Cutoff"), 0.25f);
  EXPECT_EQ(original.color(), Color::white());
  EXPECT_FLOAT_EQ(copy->getFloat("_Cutoff"), 0.75f);
  EXPECT_EQ(copy->blendMode, BlendMode::Cutout);
}

// Tests here write files into the engine's asset folder and load them by relative path, so parsing
// and checking run as they do for real assets.
class RenderAssetTest : public EngineTest {
 protected:
  // Gives the message of the exception thrown by the load, or an empty string if the load
  // succeeds, so a bad file that is wrongly accepted fails the caller's text searches.
  std::string loadError(std::string_view path, std::type_index type) {
    try {
      engine().assets().assetAt(path, type);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(RenderAssetTest, MaterialFileWithTextureColoursAndFloats) {
  // One opaque red texel and one half-transparent white one.
  std::vector<std::uint8_t> texels{255, 0, 0, 255, 255, 255, 255, 128};
  std::filesystem::create_directories(assets_.path() / "textures");
  // writePng reports failure as text, so an empty string means the picture was written. It is 2
  // texels wide and 1 high, which takes 2 * 1 * 4 = 8 bytes.
  ASSERT_EQ(writePng((assets_.path() / "textures/tiny.png").string(), 2, 1, texels), "");
  writeAsset("materials/mark.material.json",
             R"({"blendMode": "Transparent", "texture": "@textures/tiny.png",
                 "colors": {"_Color": [0.5, 0.5, 0.5, 1]}, "floats": {"_Cutoff": 0.3}})");
  // The cast is unchecked, so the type asked for in typeid must be the type cast to.
  auto& material = static_cast<Material&>(engine().assets().assetAt("materials/mark.material.json", typeid(Material)));
  EXPECT_EQ(material.blendMode, BlendMode::Transparent);
  EXPECT_EQ(material.color(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FLOAT_EQ(material.getFloat("_Cutoff"), 0.3f);
  // An assertion rather than an expectation, because the lines below dereference the texture.
  ASSERT_NE(material.mainTexture(), nullptr);
  EXPECT_EQ(material.mainTexture()->width(), 2);
  EXPECT_EQ(material.mainTexture()->height(), 1);
  // All eight bytes must come back as written, including the white texel's alpha of 128: its
  // colour is not multiplied by its alpha.
  EXPECT_EQ(material.mainTexture()->rgba(), texels);
  // What the file leaves out keeps its default: the standard shader, the texture as it is.
  EXPECT_EQ(material.shader, MaterialShader::Standard);
  EXPECT_EQ(material.textureScale, (Vector2{1, 1}));
  EXPECT_EQ(material.textureOffset, (Vector2{0, 0}));
}

TEST_F(RenderAssetTest, MaterialFileWithShaderTilingAndOffsetAndACopyKeepsThem) {
  writeAsset("materials/pond.material.json",
             R"({"blendMode": "Transparent", "shader": "Water", "tiling": [0.25, 2], "offset": [0.5, -1]})");
  auto& material = static_cast<Material&>(engine().assets().assetAt("materials/pond.material.json", typeid(Material)));
  auto copy = material.copy();
  // The loaded material and its copy go through the same checks, so a field that copy() left out
  // would show up on the second pass.
  for (const Material* m : {static_cast<const Material*>(&material), static_cast<const Material*>(copy.get())}) {
    EXPECT_EQ(m->shader, MaterialShader::Water);
    EXPECT_EQ(m->textureScale, (Vector2{0.25f, 2}));
    EXPECT_EQ(m->textureOffset, (Vector2{0.5f, -1}));
  }
}

TEST_F(RenderAssetTest, MeshFileGetsNormalsAndBounds) {
  // The file holds no normals, so those checked below are worked out during loading from the
  // winding of the triangle.
  writeAsset("meshes/tri.mesh.json",
             R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2], "colors": [[1,1,1,1],[1,1,1,0],[1,1,1,1]]})");
  auto& mesh = static_cast<Mesh&>(engine().assets().assetAt("meshes/tri.mesh.json", typeid(Mesh)));
  ASSERT_EQ(mesh.normals().size(), 3u);
  // The edges from vertex 0 are (0,1,0) and (1,0,0); their cross product is (0,0,-1).
  EXPECT_NEAR(mesh.normals()[0].z, -1.0f, 1e-6);  // facing a camera that looks along +z
  EXPECT_EQ(mesh.bounds().max, (Vector3{1, 1, 0}));
  EXPECT_FLOAT_EQ(mesh.colors()[1].a, 0.0f);
}

TEST_F(RenderAssetTest, BadFilesNameTheFileThePlaceAndTheFault) {
  // The fault is only a fragment of the expected message: for JSON files, the path to the bad
  // value, mostly followed by the start of the complaint.
  struct Case {
    const char* path;
    const char* text;
    std::type_index type;
    const char* fault;
  };
  // Some faults are about how lists fit together: a.mesh.json names index 1 with only vertex 0
  // present, and c.mesh.json gives two uv entries for one vertex.
  const Case cases[] = {
      {"materials/a.material.json", R"({"blendMode": "Glow"})", typeid(Material), "/blendMode: expected Opaque"},
      {"materials/b.material.json", R"({"colors": {"_Color": [1, 1]}})", typeid(Material), "/colors/_Color: expected an array of 4"},
      {"materials/c.material.json", R"({"texture": "@textures/none.png"})", typeid(Material), "/texture: "},
      {"materials/d.material.json", R"({"floats": {"_Cutoff": "high"}})", typeid(Material), "/floats/_Cutoff: expected a number"},
      {"materials/e.material.json", R"({"shader": "Toon"})", typeid(Material), "/shader: expected Standard or Water"},
      {"materials/f.material.json", R"({"tiling": [2]})", typeid(Material), "/tiling: expected an array of 2"},
      {"materials/g.material.json", R"({"offset": [0, "x"]})", typeid(Material), "/offset/1: expected a number"},
      {"meshes/a.mesh.json", R"({"vertices": [[0,0,0]], "triangles": [0,0,1]})", typeid(Mesh), "/triangles: expected three"},
      {"meshes/b.mesh.json", R"({"vertices": [[0,0]]})", typeid(Mesh), "/vertices/0: expected an array of 3"},
      {"meshes/c.mesh.json", R"({"vertices": [[0,0,0]], "uv": [[0,0],[1,1]]})", typeid(Mesh), "/uv: expected one entry per vertex"},
      {"textures/bad.png", "not a picture", typeid(Texture), "cannot read the picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    writeAsset(c.path, c.text);
    std::string error = loadError(c.path, c.type);
    // The message must name the file as well as the fault, and it is printed whole when either is
    // missing.
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace airtime
