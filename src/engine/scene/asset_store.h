// Templates and other assets under the asset folder, each loaded once and kept for the whole run.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/scene_file.h"
#include "platform/asset.h"
#include "platform/node.h"

namespace airtime {

class ComponentRegistry;
class SceneRuntime;

class AssetStore {
 public:
  using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, const std::string& path)>;

  AssetStore(std::filesystem::path root, SceneRuntime& runtime, const ComponentRegistry& registry);
  ~AssetStore();

  const std::filesystem::path& root() const { return root_; }
  // The file of an asset path: relative, inside the asset folder, and not led outside it by a link. Throws
  // SceneFileError otherwise.
  std::filesystem::path fileOf(std::string_view path) const;

  // The template at an asset path, read on first use. Throws SceneFileError when it cannot be used.
  const Node& templateAt(std::string_view path) { return *templateContentsAt(path).root; }
  // The same, with the template's size.
  const TemplateContents& templateContentsAt(std::string_view path);
  bool loadsType(std::type_index type) const { return loaders_.contains(type); }
  // The asset of that type at a path, read on first use by the type's loader. Throws SceneFileError.
  Asset& assetAt(std::string_view path, std::type_index type);

  void addLoader(std::type_index type, Loader loader) { loaders_[type] = std::move(loader); }

 private:
  std::filesystem::path root_;
  std::filesystem::path realRoot_;  // without links, to see where a linked file really is
  SceneRuntime& runtime_;
  const ComponentRegistry& registry_;
  std::map<std::string, TemplateContents, std::less<>> templates_;
  // Templates being read, each inside the one before: to report a template that contains itself, and one
  // nested too deep before it is read.
  std::set<std::string, std::less<>> loadingTemplates_;
  std::map<std::pair<std::string, std::type_index>, std::unique_ptr<Asset>> assets_;
  std::unordered_map<std::type_index, Loader> loaders_;
};

}  // namespace airtime
