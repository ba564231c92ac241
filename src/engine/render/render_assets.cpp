/*
 * Reads texture, material and mesh files into assets and registers one loader per type with an
 * AssetStore. Small readers check the shape of each JSON value and build its path as they go down,
 * so that a failed check ends in a SceneFileError naming the file and the spot. Loading a material
 * can set off a second load, because the texture it names is asked of the same store. Meshes try a
 * reader for plain text first and turn to the general JSON reader when that one declines or its
 * arrays do not fit.
 */
#include "engine/render/render_assets.h"

#include <stb_image.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/log/printable.h"
#include "engine/render/mesh_text.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene_file.h"
#include "engine/storage/file_read.h"
#include "platform/material.h"
#include "platform/mesh.h"

namespace airtime {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxPictureBytes = 64 * kMiB;
// A square picture at this limit takes 8192 * 8192 * 4 bytes, 256 MiB, once decoded to RGBA, and
// loadTexture holds two such copies for a moment.
constexpr int kMaxPictureSide = 8192;  // pixels; the largest texture phones take

// An empty `where` stands for the document itself, as when its root is not an object. Callers rely
// on this not returning: number() has no return after its catch.
[[noreturn]] void fault(const std::filesystem::path& file, const std::string& where, const std::string& what) {
  throw SceneFileError(printable(file.string()) + ": " + printable(where, 200) + ": " + printable(what));
}

// A JsonFieldError does not pass beyond this point; it is thrown again as a SceneFileError that
// also names the file.
float number(const json& value, const std::filesystem::path& file, const std::string& where) {
  try {
    return numberAt(value, where);
  } catch (const JsonFieldError& e) {
    fault(file, where, e.what());
  }
}

// The length must be exactly N. Each element adds its index to the path, so a bad z in vertex 7 is
// reported at /vertices/7/2.
template <std::size_t N>
std::array<float, N> numbers(const json& value, const std::filesystem::path& file, const std::string& where) {
  if (!value.is_array() || value.size() != N) fault(file, where, "expected an array of " + std::to_string(N) + " numbers");
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = number(value[i], file, where + "/" + std::to_string(i));
  return out;
}

// A missing key reads as an empty array. The result refers into `doc` or to the static `empty`, so
// `doc` must outlive its use.
const json& arrayAt(const json& doc, const char* key, const std::filesystem::path& file) {
  static const json empty = json::array();
  if (!doc.contains(key)) return empty;
  const json& value = doc[key];
  if (!value.is_array()) fault(file, std::string("/") + key, "expected an array");
  return value;
}

std::unique_ptr<Asset> loadTexture(const std::filesystem::path& file, const std::string& path) {
  std::string label = printable(file.string());
  std::string problem;
  std::optional<std::string> bytes = readRegularFile(file, kMaxPictureBytes, problem);
  if (!bytes) throw SceneFileError(label + ": cannot read: " + problem);
  // This points into `bytes` without copying, so `bytes` has to stay alive until the picture is
  // decoded.
  auto data = reinterpret_cast<const stbi_uc*>(bytes->data());
  // stb_image takes the length as an int, which the limit on the file's size leaves ample room
  // for.
  int size = static_cast<int>(bytes->size());
  int width = 0, height = 0, channels = 0;
  // The header first: a small file may claim a picture too large to hold.
  if (stbi_info_from_memory(data, size, &width, &height, &channels) && (width > kMaxPictureSide || height > kMaxPictureSide))
    throw SceneFileError(label + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, larger than " + std::to_string(kMaxPictureSide) + " on a side");
  // A header that could not be read skips the size check and is left for this call to refuse with
  // a reason. The final 4 asks for RGBA whatever the file holds, while `channels` receives the
  // file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (pixels == nullptr) throw SceneFileError(label + ": cannot read the picture: " + stbi_failure_reason());
  // The cast comes first so that the whole product is worked out in size_t rather than int. The
  // pixels are copied because stb_image's buffer must go back through stbi_image_free.
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return std::make_unique<Texture>(path, width, height, std::move(rgba));
}

// Keys that are absent leave the new Material's own values untouched.
std::unique_ptr<Asset> loadMaterial(AssetStore& assets, const std::filesystem::path& file, const std::string& path) {
  json doc = readJsonFile(file, file.string());
  if (!doc.is_object()) fault(file, "", "expected an object");
  auto material = std::make_unique<Material>(path);
  if (doc.contains("blendMode")) {
    const json& mode = doc["blendMode"];
    // A value that is not a string gives the same end iterator as an unknown name, so one check
    // below refuses both.
    auto it = mode.is_string() ? std::find(std::begin(kBlendModeNames), std::end(kBlendModeNames), mode.get<std::string>())
                               : std::end(kBlendModeNames);
    if (it == std::end(kBlendModeNames)) fault(file, "/blendMode", "expected Opaque, Cutout, Transparent or Additive");
    // The position in the name table becomes the enum value, so the table must keep the enum's
    // order. The shader names below depend on the same rule.
    material->blendMode = static_cast<BlendMode>(it - std::begin(kBlendModeNames));
  }
  if (doc.contains("shader")) {
    const json& shader = doc["shader"];
    auto it = shader.is_string() ? std::find(std::begin(kMaterialShaderNames), std::end(kMaterialShaderNames),
                                             shader.get<std::string>())
                                 : std::end(kMaterialShaderNames);
    if (it == std::end(kMaterialShaderNames)) fault(file, "/shader", "expected Standard or Water");
    material->shader = static_cast<MaterialShader>(it - std::begin(kMaterialShaderNames));
  }
  for (auto [key, target] :
       {std::pair{"tiling", &material->textureScale}, std::pair{"offset", &material->textureOffset}}) {
    if (!doc.contains(key)) continue;
    auto uv = numbers<2>(doc[key], file, std::string("/") + key);
    *target = {uv[0], uv[1]};
  }
  if (doc.contains("texture")) {
    const json& ref = doc["texture"];
    std::string text = ref.is_string() ? ref.get<std::string>() : "";
    // At least one character must follow the @, so a lone "@" is refused; substr(1) then drops the
    // @ to leave the asset's path.
    if (text.size() < 2 || text[0] != '@') fault(file, "/texture", "expected \"@path\" of a texture");
    try {
      // The store returns a plain asset reference; the cast holds because the type asked for is
      // Texture.
      material->setMainTexture(&static_cast<Texture&>(assets.assetAt(text.substr(1), typeid(Texture))));
    } catch (const SceneFileError& e) {
      // The texture's own error is wrapped, so the message names the material file as well as what
      // went wrong with the texture.
      fault(file, "/texture", e.what());
    }
  }
  for (const char* key : {"colors", "floats"}) {
    if (!doc.contains(key)) continue;
    const json& table = doc[key];
    if (!table.is_object()) fault(file, std::string("/") + key, "expected an object");
    for (const auto& [name, value] : table.items()) {
      std::string where = std::string("/") + key + "/" + name;
      // The two table names differ in their first letter, which is enough to tell four-number
      // colours from single floats.
      if (key[0] == 'c') {
        auto c = numbers<4>(value, file, where);
        material->setColor(name, {c[0], c[1], c[2], c[3]});
      } else {
        material->setFloat(name, number(value, file, where));
      }
    }
  }
  return material;
}

// The mesh of a file's arrays, or null where they do not fit together (the general reader then says how).
std::unique_ptr<Mesh> meshOf(const std::string& path, MeshArrays arrays) {
  // Vertices go in first because triangle indices must name existing vertices, and uv and colours
  // are matched to them one for one.
  auto mesh = std::make_unique<Mesh>(path);
  mesh->setVertices(std::move(arrays.vertices));
  if (!mesh->setTriangles(std::move(arrays.triangles)) || !mesh->setUv(std::move(arrays.uv)) ||
      !mesh->setColors(std::move(arrays.colors)))
    return nullptr;
  mesh->recalculateNormals();
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<Asset> loadMesh(const std::filesystem::path& file, const std::string& path) {
  std::string text = readJsonFileText(file, file.string());
  // Success here skips the JSON document altogether. Otherwise the text already in memory is
  // parsed again in full, without a second read of the file.
  if (std::optional<MeshArrays> arrays = readPlainMeshText(text)) {
    if (std::unique_ptr<Mesh> mesh = meshOf(path, std::move(*arrays))) return mesh;
  }
  json doc = parseJsonFileText(text, file.string());
  if (!doc.is_object()) fault(file, "", "expected an object");
  auto mesh = std::make_unique<Mesh>(path);

  std::vector<Vector3> vertices;
  const json& vs = arrayAt(doc, "vertices", file);
  for (std::size_t i = 0; i < vs.size(); ++i) {
    auto v = numbers<3>(vs[i], file, "/vertices/" + std::to_string(i));
    vertices.push_back({v[0], v[1], v[2]});
  }
  mesh->setVertices(std::move(vertices));

  std::vector<int> triangles;
  const json& ts = arrayAt(doc, "triangles", file);
  for (std::size_t i = 0; i < ts.size(); ++i) {
    // The range is compared as double so that an unsigned value beyond long long is refused
    // instead of wrapping to a negative one. Once it passes, the narrowing to int below cannot
    // lose anything. A number written as 1.0 is not an integer here and is refused.
    bool index = ts[i].is_number_integer() && ts[i].get<double>() >= 0 && ts[i].get<double>() <= INT_MAX;
    if (!index) fault(file, "/triangles/" + std::to_string(i), "expected a vertex index");
    triangles.push_back(static_cast<int>(ts[i].get<long long>()));
  }
  if (!mesh->setTriangles(std::move(triangles)))
    fault(file, "/triangles", "expected three indices per triangle, each naming a vertex");

  std::vector<Vector2> uv;
  const json& us = arrayAt(doc, "uv", file);
  for (std::size_t i = 0; i < us.size(); ++i) {
    auto u = numbers<2>(us[i], file, "/uv/" + std::to_string(i));
    uv.push_back({u[0], u[1]});
  }
  if (!mesh->setUv(std::move(uv))) fault(file, "/uv", "expected one entry per vertex");

  std::vector<Color> colors;
  const json& cs = arrayAt(doc, "colors", file);
  for (std::size_t i = 0; i < cs.size(); ++i) {
    auto c = numbers<4>(cs[i], file, "/colors/" + std::to_string(i));
    colors.push_back({c[0], c[1], c[2], c[3]});
  }
  if (!mesh->setColors(std::move(colors))) fault(file, "/colors", "expected one entry per vertex");

  // Both are worked out last, from the complete vertices and triangles, just as meshOf does on the
  // quick path.
  mesh->recalculateNormals();
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace

// The material loader keeps a reference to `assets` to look up textures, so it must not be called
// after the store is gone.
void addRenderAssetLoaders(AssetStore& assets) {
  assets.addLoader(typeid(Texture), loadTexture);
  assets.addLoader(typeid(Material), [&assets](const std::filesystem::path& file, const std::string& path) {
    return loadMaterial(assets, file, path);
  });
  assets.addLoader(typeid(Mesh), loadMesh);
}

}  // namespace airtime
