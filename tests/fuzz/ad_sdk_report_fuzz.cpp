// Fuzz target: any text the ad SDK reports to the bridge ("AndroidObj" AdSuccessCallBack), delivered as the
// platform delivers it, runs exactly the callback of the reward type it names in decimal, or nothing.
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/android_tool.h"
#include "ads/shield_rules.h"
#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "game_components.h"

namespace {

using namespace airtime;

// The number the text names, worked out without the parser: an optional sign and decimal digits only.
std::optional<long long> expectedNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 2147483648LL) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
  return value;
}

struct Game {
  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;
  AndroidTool* bridge = nullptr;
  std::array<int, 7> ran{};

  Game() {
    log::setMinimumLevel(LogLevel::Error);
    folder = std::filesystem::temp_directory_path() / ("airtime-report-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "build.json") << R"({"scenes": []})";
    engine = std::make_unique<Engine>(EngineOptions{folder, folder / "settings.json"});
    registerGameComponents(engine->registry());
    bridge = &AndroidTool::single(engine->world());
    for (int type = 0; type < 7; ++type)
      bridge->actions[type] = AdCallBack([this, type] { ++ran[static_cast<std::size_t>(type)]; });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::array<int, 7> before = game.ran;
  std::optional<std::int32_t> parsed = parseRewardReport(text);
  std::optional<long long> expected = expectedNumber(text);
  // "+-1" and the like: a plus is taken only before digits.
  if (parsed.has_value() != expected.has_value() || (parsed && *parsed != *expected)) __builtin_trap();

  game.engine->nativeMessages().post("AndroidObj", "AdSuccessCallBack", text);
  game.engine->runFrame(1.0 / 60.0);
  for (int type = 0; type < 7; ++type) {
    int grew = game.ran[static_cast<std::size_t>(type)] - before[static_cast<std::size_t>(type)];
    if (grew != (parsed && *parsed == type ? 1 : 0)) __builtin_trap();
  }
  return 0;
}
