// Reading a whole file that came from outside the program (an asset, an input file, the settings file, a font).
// Only regular files are read, so a device, a FIFO or a folder cannot hang the game or feed it without end, and
// each kind of file has a size a real one never reaches.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace airtime {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;
// Scene, template, material, mesh, build-list, input and settings files.
inline constexpr std::size_t kMaxJsonFileBytes = 16 * kMiB;

// The file's bytes, or nullopt with `problem` saying why in a few words: the OS error ("No such file or
// directory"), "not a regular file (a folder)" or "larger than the 16 MiB a file of this kind may hold".
// A device or FIFO is refused before it is opened.
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& problem);

}  // namespace airtime
