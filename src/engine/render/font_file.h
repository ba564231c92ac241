// Font files for the GUI and text meshes. stb_truetype, which both ImGui and our glyph atlas use, trusts the
// file it is given: a truncated or damaged one makes it read past the end. So a font is read with a cap and its
// layout checked first: the table directory, and that the tables the rasteriser reads (character map, glyph
// locations, metrics) lie inside the file and inside each other. Glyph outlines themselves are not checked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/file_read.h"

namespace airtime {

inline constexpr const char* kDefaultGuiFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline constexpr const char* kGuiFontSetting = "gui.font";
inline constexpr std::size_t kMaxFontFileBytes = 64 * kMiB;

// A TrueType font file (.ttf, or a collection, .ttc, of which face 0 is used) whose layout was checked.
struct FontFile {
  std::string path;
  std::vector<unsigned char> bytes;
};

// The font at path, or nullopt with `problem` saying why it cannot be used ("empty", "not a regular file (a
// folder)", "cut short: table 'glyf' runs past the end of the file").
std::optional<FontFile> readFontFile(const std::string& path, std::string& problem);

// Empty when bytes hold a TrueType font whose face 0 stb_truetype can read safely, else what is wrong.
std::string fontLayoutProblem(const std::vector<unsigned char>& bytes);

}  // namespace airtime
