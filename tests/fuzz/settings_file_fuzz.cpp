// Fuzz target: any bytes in the settings file must load as settings or be set aside, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/log/log_sinks.h"
#include "engine/storage/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  static const std::filesystem::path folder = [] {
    log::setMinimumLevel(LogLevel::Error);
    auto f = std::filesystem::temp_directory_path() / ("airtime-settings-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  std::filesystem::path file = folder / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SettingsFile settings(file);
  settings.setInt("YinSi", 1);
  if (!settings.save()) __builtin_trap();
  SettingsFile reread(file);
  if (reread.getInt("YinSi") != 1) __builtin_trap();
  return 0;
}
