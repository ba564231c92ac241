// Fuzz target: any bytes as a scene file, read as the game reads one (file, JSON, nodes, every game component's
// fields, templates and assets it names), give the scene's nodes or a one-line error, never a crash.
#include "engine/core/engine.h"
#include "engine/scene/scene_file.h"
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
  std::filesystem::path file = fuzz::inputFile(data, size, "scenes/fuzz.json");
  try {
    SceneFileReader reader(engine->scene(), engine->registry(), engine->assets());
    reader.readScene(readJsonFile(file, file.string()), file.string());
  } catch (const SceneFileError& e) {
    fuzz::checkOneLine(e.what());
  }
  return 0;
}
