// Fuzz target: any bytes as a template file, read through a fresh asset store as an instance would read it.
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/render/render_assets.h"
#include "engine/scene/asset_store.h"
#include "fuzz/fuzz_reader.h"
#include "game_components.h"
#include "support/test_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  static Engine* engine = [] {
    auto* e = new Engine({fuzz::assetFolder(), fuzz::assetFolder() / "settings.json"});
    registerGameComponents(e->registry());
    registerTestComponents(e->registry());
    return e;
  }();
  fuzz::inputFile(data, size, "templates/fuzz.json");
  // A store of its own: the engine's keeps every template it has read.
  AssetStore assets(fuzz::assetFolder(), engine->scene(), engine->registry());
  addRenderAssetLoaders(assets);
  synth::addLoader(assets);
  try {
    assets.templateAt("templates/fuzz.json");
  } catch (const SceneFileError& e) {
    fuzz::checkOneLine(e.what());
  }
  return 0;
}
