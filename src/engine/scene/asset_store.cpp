/*
 * Resolves asset paths to files under one root folder and caches what is read from them. Templates
 * go through a scene reader that is handed this store, so nested instances can call back into it
 * while the outer template is still loading; other assets go to the loader registered for their
 * type. Failures are thrown before anything is cached, so a later request tries again.
 */
#include "engine/scene/asset_store.h"

#include <algorithm>

#include "engine/log/printable.h"
#include "engine/storage/file_read.h"

namespace airtime {
namespace {

std::unique_ptr<Asset> loadText(const std::filesystem::path& file, const std::string& path) {
  std::string problem;
  std::optional<std::string> text = readRegularFile(file, kMaxJsonFileBytes, problem);
  if (!text) throw SceneFileError(printable(file.string()) + ": cannot read: " + problem);
  return std::make_unique<TextAsset>(path, std::move(*text));
}

// Any error, a file that does not exist included, gives an empty path, which callers must take as
// "could not be resolved".
std::filesystem::path withoutLinks(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? std::filesystem::path() : real;
}

// Compares whole path components, so /data/assets2 is not inside /data/assets, as it would be by
// comparing characters.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

// realRoot_ is computed from the member, as the parameter has been moved from by then; root_ must
// therefore stay declared before it.
AssetStore::AssetStore(std::filesystem::path root, SceneRuntime& runtime, const ComponentRegistry& registry)
    : root_(std::move(root)), realRoot_(withoutLinks(root_)), runtime_(runtime), registry_(registry) {
  addLoader(typeid(TextAsset), loadText);
}

AssetStore::~AssetStore() = default;

std::filesystem::path AssetStore::fileOf(std::string_view path) const {
  // Normalising first makes the test on the leading component enough: "a/../b" becomes "b", while
  // "a/../../b" becomes "../b" and is refused.
  std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
  bool inside = !relative.empty() && relative.is_relative() && *relative.begin() != "..";
  if (!inside) throw SceneFileError("asset path " + inQuotes(path) + " must be relative and inside the asset folder");
  std::filesystem::path file = root_ / relative;
  // A link inside the folder may point anywhere; what it leads to must be inside too. (A file that does not
  // exist is reported by its reader.)
  std::filesystem::path real = withoutLinks(file);
  if (!real.empty() && !realRoot_.empty() && !isInside(real, realRoot_))
    throw SceneFileError("asset path " + inQuotes(path) + " leads outside the asset folder through a link");
  return file;
}

const TemplateContents& AssetStore::templateContentsAt(std::string_view path) {
  std::filesystem::path file = fileOf(path);
  std::string label = printable(file.string());
  // The normalised spelling is the key, so "a/./b" and "a/b" share one entry.
  std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  if (auto it = templates_.find(key); it != templates_.end()) return it->second;
  // A finished template has already been returned above, so a key found here belongs to a read
  // still under way further up the call stack.
  if (loadingTemplates_.contains(key)) throw SceneFileError(label + ": the template contains an instance of itself");
  if (loadingTemplates_.size() >= static_cast<std::size_t>(kMaxInstanceDepth))
    throw SceneFileError(label + ": instances nested more than " + std::to_string(kMaxInstanceDepth) +
                         " templates deep");
  loadingTemplates_.insert(key);
  // The destructor takes the key out even when reading throws; otherwise the next attempt would be
  // reported as a template containing itself.
  struct Done {
    std::set<std::string, std::less<>>& loading;
    const std::string& key;
    ~Done() { loading.erase(key); }
  } done{loadingTemplates_, key};
  TemplateContents contents =
      SceneFileReader(runtime_, registry_, *this).readTemplate(readJsonFile(file, file.string()), file.string());
  // The reference stays valid as more templates are added, because std::map does not move its
  // elements.
  return templates_.emplace(key, std::move(contents)).first->second;
}

Asset& AssetStore::assetAt(std::string_view path, std::type_index type) {
  std::filesystem::path file = fileOf(path);
  std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  // The type is part of the key, so one file can be held as two kinds of asset.
  auto slot = std::make_pair(key, type);
  if (auto it = assets_.find(slot); it != assets_.end()) return *it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) throw SceneFileError("no loader for assets of this type: \"" + key + "\"");
  std::unique_ptr<Asset> asset = loader->second(file, key);
  // Taken before the pointer is moved into the map; the asset itself stays where it is.
  Asset& ref = *asset;
  assets_.emplace(slot, std::move(asset));
  return ref;
}

}  // namespace airtime
