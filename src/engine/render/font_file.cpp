/*
 * Reads a font file and checks its layout before stb_truetype is given the bytes, since that
 * library does not check offsets against the file's size. The checks run from the outside in:
 * header, table directory, needed tables, glyph locations, then character maps. Each step relies
 * on the bounds proved by the ones before it, so their order matters. A problem is returned as
 * text, and an empty string means none was found.
 */
#include "engine/render/font_file.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace airtime {
namespace {

// Big-endian reads; every caller has checked that the bytes are there.
struct Bytes {
  const std::vector<unsigned char>& data;
  std::uint32_t u16(std::size_t at) const { return static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]); }
  // The narrowing cast brings back the sign: 0xFFFE reads as -2.
  std::int32_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
};

struct Table {
  std::size_t offset = 0, length = 0;
};

std::string tagText(std::uint32_t tag) {
  return {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8), static_cast<char>(tag)};
}

// Reads four characters unconditionally, so the name must have at least four.
constexpr std::uint32_t tag(std::string_view name) {
  return static_cast<std::uint32_t>(name[0]) << 24 | static_cast<std::uint32_t>(name[1]) << 16 |
         static_cast<std::uint32_t>(name[2]) << 8 | static_cast<std::uint32_t>(name[3]);
}

// The searchRange, entrySelector and rangeShift a format 4 map must hold for its segment count: the
// rasteriser's binary search steps by them, and other values send it outside the segments.
bool binarySearchFieldsFit(const Bytes& b, std::size_t at, std::size_t segments) {
  // Finds the largest power of two not above the segment count. Five segments give power 4 and log
  // 2, so the fields must hold 8, 2 and 2.
  std::size_t power = 1, log = 0;
  while (power * 2 <= segments) {
    power *= 2;
    ++log;
  }
  return segments > 0 && b.u16(at + 8) == 2 * power && b.u16(at + 10) == log && b.u16(at + 12) == 2 * (segments - power);
}

// A character-map subtable of one of the formats stb_truetype reads, lying inside the 'cmap' table.
std::string subtableProblem(const Bytes& b, const Table& cmap, std::size_t at) {
  // Cannot wrap, because the caller has checked that the subtable starts inside 'cmap'.
  std::size_t room = cmap.offset + cmap.length - at;  // bytes from the subtable to the end of 'cmap'
  if (room < 8) return "a character map runs past its table";
  std::size_t start = at;
  switch (b.u16(at)) {
    case 0:
      return b.u16(at + 2) <= room ? "" : "a character map runs past its table";
    case 4: {
      std::size_t length = b.u16(at + 2), segments = b.u16(at + 6) / 2;
      // 14 bytes of header, 2 of padding and four 2-byte arrays with one entry per segment.
      if (length > room || length < 16 + 8 * segments) return "a character map runs past its table";
      if (!binarySearchFieldsFit(b, at, segments)) return "a character map with a broken search header";
      // Glyph indices found through idRangeOffset must lie inside the subtable too.
      std::size_t ends = start + 14, starts = ends + 2 * segments + 2, ranges = starts + 4 * segments;
      for (std::size_t i = 0; i < segments; ++i) {
        std::uint32_t first = b.u16(starts + 2 * i), last = b.u16(ends + 2 * i), offset = b.u16(ranges + 2 * i);
        // A zero offset means the glyph comes from the segment's delta alone, with no lookup to
        // check.
        if (offset == 0 || last < first) continue;
        // The offset counts from its own slot in the array. With offset 4 and characters 65 to 67,
        // the last glyph index ends 4 + 2 × 2 + 2 = 10 bytes past that slot.
        std::size_t furthest = ranges + 2 * i + offset + 2 * (last - first) + 2;
        if (furthest > start + length) return "a character map points past its table";
      }
      return "";
    }
    case 6: {
      if (room < 10) return "a character map runs past its table";
      return 10 + 2 * static_cast<std::size_t>(b.u16(at + 8)) <= room ? "" : "a character map runs past its table";
    }
    case 12:
    case 13: {
      if (room < 16) return "a character map runs past its table";
      std::size_t length = b.u32(at + 4), groups = b.u32(at + 12);
      return length <= room && groups <= (length - 16) / 12 ? "" : "a character map runs past its table";
    }
    default:
      return "a character map of format " + std::to_string(b.u16(at)) + ", which cannot be read";
  }
}

}  // namespace

std::string fontLayoutProblem(const std::vector<unsigned char>& data) {
  Bytes b{data};
  std::size_t size = data.size();
  if (size == 0) return "empty";
  if (size < 12) return "not a TrueType font";
  std::size_t face = 0;
  if (b.u32(0) == tag("ttcf")) {
    if (size < 16 || b.u32(8) == 0) return "an empty font collection";
    face = b.u32(12);
    // The size is known to be at least 12, so the subtraction cannot wrap, and passing leaves room
    // for the face's 12-byte header.
    if (face > size - 12) return "cut short: the first font of the collection lies past the end of the file";
  }
  std::uint32_t version = b.u32(face);
  // OpenType fonts with CFF outlines start with 'OTTO' and are turned away here.
  if (version != 0x00010000 && version != tag("true")) return "not a TrueType font";
  std::size_t tables = b.u16(face + 4);
  // A 12-byte header and 16 bytes per record: ten tables at face 0 need 172 bytes.
  if (face + 12 + 16 * tables > size) return "cut short: the table directory runs past the end of the file";
  std::map<std::uint32_t, Table> found;
  for (std::size_t i = 0; i < tables; ++i) {
    std::size_t record = face + 12 + 16 * i;
    Table t{b.u32(record + 8), b.u32(record + 12)};
    // Comparing the length with what remains after the offset avoids a sum that could overflow.
    // Offsets count from the start of the file, even inside a collection.
    if (t.offset > size || t.length > size - t.offset)
      return "cut short: table '" + tagText(b.u32(record)) + "' runs past the end of the file";
    found[b.u32(record)] = t;
  }
  // The tables stb_truetype reads, each at least as long as the fields it takes from it.
  constexpr std::pair<std::string_view, std::size_t> kNeeded[] = {
      {"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4}, {"loca", 4}, {"glyf", 0}, {"maxp", 6}};
  for (const auto& [name, least] : kNeeded) {
    auto it = found.find(tag(name));
    if (it == found.end()) return "no '" + std::string(name) + "' table (not a TrueType outline font)";
    if (it->second.length < least) return "table '" + std::string(name) + "' is too short";
  }
  // Every key was found above, so these lookups insert nothing.
  const Table &cmap = found[tag("cmap")], &head = found[tag("head")], &hhea = found[tag("hhea")],
              &hmtx = found[tag("hmtx")], &loca = found[tag("loca")], &glyf = found[tag("glyf")],
              &maxp = found[tag("maxp")];

  std::size_t glyphs = b.u16(maxp.offset + 4);
  if (glyphs == 0) return "no glyphs";
  // Scaling to a pixel height divides by ascent minus descent.
  if (b.s16(hhea.offset + 4) == b.s16(hhea.offset + 6)) return "no height (ascent equals descent)";
  std::size_t longMetrics = b.u16(hhea.offset + 34);
  // Long metrics take 4 bytes each and the remaining glyphs 2: 100 glyphs with 60 long metrics
  // need 240 + 80 = 320 bytes.
  if (longMetrics == 0 || hmtx.length < 4 * longMetrics + 2 * (glyphs > longMetrics ? glyphs - longMetrics : 0))
    return "table 'hmtx' is too short for its glyphs";

  std::int32_t locaFormat = b.s16(head.offset + 50);
  if (locaFormat != 0 && locaFormat != 1) return "an unknown glyph location format";
  std::size_t entry = locaFormat == 0 ? 2 : 4;
  // There is one entry more than there are glyphs, because a glyph ends where the next begins: 10
  // glyphs in the short format need 22 bytes.
  if (loca.length < (glyphs + 1) * entry) return "table 'loca' is too short for its glyphs";
  std::size_t previous = 0;
  for (std::size_t i = 0; i <= glyphs; ++i) {
    std::size_t at = loca.offset + i * entry;
    // The short format stores half the offset, so 50 stands for byte 100.
    std::size_t offset = locaFormat == 0 ? 2 * static_cast<std::size_t>(b.u16(at)) : b.u32(at);
    if ((i > 0 && offset < previous) || offset > glyf.length) return "a glyph lies outside table 'glyf'";
    // A glyph that is not empty starts with a 10-byte header that is read whole.
    if (i > 0 && offset > previous && offset - previous < 10) return "a glyph is too short for its header";
    previous = offset;
  }

  std::size_t maps = b.u16(cmap.offset + 2);
  if (cmap.length < 4 + 8 * maps) return "table 'cmap' is too short for its character maps";
  bool unicode = false;
  for (std::size_t i = 0; i < maps; ++i) {
    std::size_t record = cmap.offset + 4 + 8 * i;
    std::uint32_t platform = b.u16(record), encoding = b.u16(record + 2);
    // The maps stb_truetype may choose: Unicode, or Microsoft's Unicode BMP and full repertoire.
    if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) continue;
    std::size_t offset = b.u32(record + 4);
    if (offset >= cmap.length) return "a character map lies outside table 'cmap'";
    // One broken map rejects the whole font, even if another is sound, because stb_truetype may
    // choose either.
    if (std::string problem = subtableProblem(b, cmap, cmap.offset + offset); !problem.empty()) return problem;
    unicode = true;
  }
  return unicode ? "" : "no Unicode character map";
}

// On success the problem is left empty; on a layout problem it holds the reason and no font is
// returned.
std::optional<FontFile> readFontFile(const std::string& path, std::string& problem) {
  std::optional<std::string> bytes = readRegularFile(path, kMaxFontFileBytes, problem);
  if (!bytes) return std::nullopt;
  FontFile font{path, std::vector<unsigned char>(bytes->begin(), bytes->end())};
  problem = fontLayoutProblem(font.bytes);
  if (!problem.empty()) return std::nullopt;
  return font;
}

}  // namespace airtime
