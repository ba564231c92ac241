// Fuzz target: any bytes as a scene file must give a scene or a one-line error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene_file.h"
#include "support/test_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  static Engine* engine = [] {
    auto* e = new Engine({"/nonexistent-assets", "/tmp/airtime-fuzz-settings.json"});
    registerTestComponents(e->registry());
    return e;
  }();
  nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false, true);
  if (document.is_discarded()) return 0;
  try {
    SceneFileReader reader(engine->scene(), engine->registry(), engine->assets());
    SceneFileReader::SceneContents contents = reader.readScene(document, "fuzz.json");
  } catch (const SceneFileError& e) {
    if (std::string(e.what()).find('\n') != std::string::npos) __builtin_trap();
  }
  return 0;
}
