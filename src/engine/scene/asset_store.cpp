#include "engine/scene/asset_store.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_file.h"

namespace airtime {
namespace {

std::unique_ptr<Asset> loadText(const std::filesystem::path& file, const std::string& path) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneFileError(file.string() + ": cannot read: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_unique<TextAsset>(path, text.str());
}

}  // namespace

AssetStore::AssetStore(std::filesystem::path root, SceneRuntime& runtime, const ComponentRegistry& registry)
    : root_(std::move(root)), runtime_(runtime), registry_(registry) {
  addLoader(typeid(TextAsset), loadText);
}

AssetStore::~AssetStore() = default;

std::filesystem::path AssetStore::fileOf(std::string_view path) const {
  std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
  bool inside = !relative.empty() && relative.is_relative() && *relative.begin() != "..";
  if (!inside)
    throw SceneFileError("asset path \"" + std::string(path) + "\" must be relative and inside the asset folder");
  return root_ / relative;
}

const Node& AssetStore::templateAt(std::string_view path) {
  std::filesystem::path file = fileOf(path);
  std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  if (auto it = templates_.find(key); it != templates_.end()) return *it->second;
  if (!loadingTemplates_.insert(key).second)
    throw SceneFileError(file.string() + ": the template contains an instance of itself");
  struct Done {
    std::set<std::string, std::less<>>& loading;
    const std::string& key;
    ~Done() { loading.erase(key); }
  } done{loadingTemplates_, key};
  std::unique_ptr<Node> root =
      SceneFileReader(runtime_, registry_, *this).readTemplate(readJsonFile(file, file.string()), file.string());
  const Node& ref = *root;
  templates_.emplace(key, std::move(root));
  return ref;
}

Asset& AssetStore::assetAt(std::string_view path, std::type_index type) {
  std::filesystem::path file = fileOf(path);
  std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  auto slot = std::make_pair(key, type);
  if (auto it = assets_.find(slot); it != assets_.end()) return *it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) throw SceneFileError("no loader for assets of this type: \"" + key + "\"");
  std::unique_ptr<Asset> asset = loader->second(file, key);
  Asset& ref = *asset;
  assets_.emplace(slot, std::move(asset));
  return ref;
}

}  // namespace airtime
