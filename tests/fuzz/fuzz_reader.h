// What every fuzz target shares: the bytes become a file that the game's own reader opens, as it would open a
// real one, and a refusal must be one printable line.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log_sinks.h"
#include "engine/log/printable.h"

namespace airtime::fuzz {

// A folder of this process's own under the temp folder, with a copy of the game's assets in it, made once.
inline const std::filesystem::path& assetFolder() {
  static const std::filesystem::path folder = [] {
    log::setMinimumLevel(LogLevel::Error);
    auto f = std::filesystem::temp_directory_path() / ("airtime-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(f);
    std::filesystem::copy(AIRTIME_ASSET_DIR, f, std::filesystem::copy_options::recursive);
    return f;
  }();
  return folder;
}

// Writes the input to `relative` under the asset folder and gives its path.
inline std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const std::string& relative) {
  std::filesystem::path file = assetFolder() / relative;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

// A message that would split or garble the line it is printed in.
inline void checkOneLine(const std::string& message) {
  if (message.empty() || printable(message) != message) __builtin_trap();
}

}  // namespace airtime::fuzz
