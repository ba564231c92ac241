// Fuzz targets for the drawing assets: any bytes as a material or mesh file, read by its loader through a fresh
// asset store.
#pragma once

#include <typeindex>

#include "engine/core/engine.h"
#include "engine/render/render_assets.h"
#include "engine/scene/asset_store.h"
#include "fuzz/fuzz_reader.h"

namespace airtime::fuzz {

inline void readDrawingAsset(const std::uint8_t* data, std::size_t size, const std::string& path, std::type_index type) {
  static Engine* engine = new Engine({assetFolder(), assetFolder() / "settings.json"});
  inputFile(data, size, path);
  AssetStore assets(assetFolder(), engine->scene(), engine->registry());
  addRenderAssetLoaders(assets);
  try {
    assets.assetAt(path, type);
  } catch (const SceneFileError& e) {
    checkOneLine(e.what());
  }
}

}  // namespace airtime::fuzz
