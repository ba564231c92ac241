// A font's layout is checked before the rasteriser, which trusts it, reads it.
#include "engine/render/font_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/files.h"

namespace airtime {
namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

struct TableRecord {
  std::string tag;
  std::size_t record, offset, length;
};

std::size_t bigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
  std::size_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The table directory of the first font of a collection.
std::vector<TableRecord> tablesOf(const std::vector<unsigned char>& ttc) {
  std::size_t face = bigEndian(ttc, 12, 4);
  std::vector<TableRecord> tables;
  for (std::size_t t = 0; t < bigEndian(ttc, face + 4, 2); ++t) {
    std::size_t record = face + 12 + 16 * t;
    tables.push_back({std::string(ttc.begin() + static_cast<std::ptrdiff_t>(record),
                                  ttc.begin() + static_cast<std::ptrdiff_t>(record + 4)),
                      record, bigEndian(ttc, record + 8, 4), bigEndian(ttc, record + 12, 4)});
  }
  return tables;
}

TEST(FontFile, TheDefaultFontPassesAndDamagedCopiesOfItDoNot) {
  std::string problem;
  std::optional<FontFile> font = readFontFile(kDefaultGuiFont, problem);
  ASSERT_TRUE(font) << problem;
  EXPECT_EQ(fontLayoutProblem(font->bytes), "");
  const std::vector<unsigned char>& whole = font->bytes;
  std::vector<TableRecord> tables = tablesOf(whole);
  std::size_t end = 0;  // of the first font's last table; a second font may follow
  for (const TableRecord& t : tables) end = std::max(end, t.offset + t.length);
  // Cut anywhere inside the first font, it is refused: some table the rasteriser reads runs past the end.
  for (std::size_t length : {std::size_t{0}, std::size_t{11}, std::size_t{100}, std::size_t{4096}, std::size_t{200000},
                             end / 2, end - 1}) {
    SCOPED_TRACE(length);
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_NE(fontLayoutProblem(cut), "");
  }
  // A glyph location pointing past the glyph table.
  std::vector<unsigned char> bad = whole;
  for (const TableRecord& t : tables)
    if (t.tag == "loca")
      for (std::size_t i = 0; i < 4; ++i) bad[t.offset + 4 + i] = 0xFF;  // glyph 1 starts far beyond the file
  EXPECT_EQ(fontLayoutProblem(bad), "a glyph lies outside table 'glyf'");
}

TEST(FontFile, WhatIsNotAFontSaysWhy) {
  EXPECT_EQ(fontLayoutProblem({}), "empty");
  EXPECT_EQ(fontLayoutProblem(bytesOf("not a font at all, just text")), "not a TrueType font");
  EXPECT_EQ(fontLayoutProblem(bytesOf(std::string("OTTO") + std::string(60, '\0'))), "not a TrueType font");
  EXPECT_EQ(fontLayoutProblem(bytesOf(std::string("\0\1\0\0\0\x40", 6) + std::string(10, '\0'))),
            "cut short: the table directory runs past the end of the file");
  TempDir dir;
  std::string problem;
  EXPECT_FALSE(readFontFile(dir.path().string(), problem));
  EXPECT_EQ(problem, "not a regular file (a folder)");
  EXPECT_FALSE(readFontFile("/dev/zero", problem));
  EXPECT_EQ(problem, "not a regular file (a device)");
}

}  // namespace
}  // namespace airtime
