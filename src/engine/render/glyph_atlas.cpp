/*
 * Rasterises glyphs on demand into a buffer of one coverage byte per texel, and expands that into
 * a texture when asked. A character becomes a glyph index, and only an index not seen before is
 * drawn, at a pen that fills rows from left to right and top to bottom. Ask for a text's glyphs
 * before its texture and atlas height, because a new glyph can change both.
 */
#include "engine/render/glyph_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace airtime {

struct GlyphAtlas::Face {
  std::vector<unsigned char> file;  // stb_truetype reads the font from here for as long as it lives
  stbtt_fontinfo info{};
};

namespace {
constexpr int kPadding = 2;  // empty texels around each glyph, so filtering never takes in a neighbour
constexpr int kMaxHeight = 8192;
}  // namespace

GlyphAtlas::GlyphAtlas(const FontFile& font, float pixelHeight) : pixelHeight_(pixelHeight) {
  auto face = std::make_unique<Face>();
  face->file = font.bytes;
  // Leaving early keeps face_ null, so ok() stays false and glyph() hands out empty glyphs.
  if (face->file.empty()) return;
  int offset = stbtt_GetFontOffsetForIndex(face->file.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->file.data(), offset)) return;
  scale_ = stbtt_ScaleForPixelHeight(&face->info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
  face_ = std::move(face);
}

// Defined here because unique_ptr can only delete Face where the type is complete.
GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::glyphIndex(char32_t c) const {
  return ok() ? stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c)) : 0;
}

bool GlyphAtlas::hasGlyph(char32_t c) const { return glyphIndex(c) != 0; }

const Glyph& GlyphAtlas::glyph(char32_t c) {
  int index = glyphIndex(c);
  auto found = glyphs_.find(index);
  if (found != glyphs_.end()) return found->second;
  // References into an unordered_map survive later insertions, so callers may hold several glyphs
  // at once.
  return glyphs_.emplace(index, ok() ? rasterise(index) : Glyph{}).first->second;
}

Glyph GlyphAtlas::rasterise(int index) {
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale_;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.left = static_cast<float>(x0);
  // stb_truetype's y runs downwards: a box starting at -30 has its top 30 above the baseline.
  g.top = static_cast<float>(-y0);
  if (g.width <= 0 || g.height <= 0) return {0, 0, 0, 0, 0, 0, g.advance};  // a space

  // With the pen at 1000, a glyph 30 wide needs 1032 of 1024 texels, so it starts a new row below
  // the tallest glyph of this one.
  if (penX_ + g.width + kPadding > width_) {
    penX_ = kPadding;
    penY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  while (penY_ + g.height + kPadding > height_) {
    if (height_ * 2 > kMaxHeight) return {0, 0, 0, 0, 0, 0, g.advance};  // full: drawn as a gap
    height_ *= 2;  // rows keep their place, so glyphs already placed stay where they are
    coverage_.resize(static_cast<std::size_t>(width_) * height_, 0);
  }
  g.x = penX_;
  g.y = penY_;
  stbtt_MakeGlyphBitmap(&face_->info, coverage_.data() + static_cast<std::size_t>(g.y) * width_ + g.x, g.width,
                        g.height, width_, scale_, scale_, index);
  penX_ += g.width + kPadding;
  rowHeight_ = std::max(rowHeight_, g.height);
  // The old texture lacks this glyph; references from texture() end here.
  texture_.reset();
  return g;
}

const Texture& GlyphAtlas::texture() {
  if (!texture_) {
    std::vector<std::uint8_t> rgba(coverage_.size() * 4, 255);
    for (std::size_t i = 0; i < coverage_.size(); ++i) rgba[i * 4 + 3] = coverage_[i];
    texture_ = std::make_unique<Texture>("(glyph atlas)", width_, height_, std::move(rgba));
  }
  return *texture_;
}

}  // namespace airtime
