// Glyphs of one TrueType font face rasterised into a texture atlas as texts need them: a glyph is drawn into
// the atlas on first use, and the atlas grows taller when a new glyph does not fit. Characters the font has
// no glyph for show its missing-glyph box.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font_file.h"
#include "platform/material.h"

namespace airtime {

struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;  // the bitmap in the atlas, pixels from the top left
  float left = 0, top = 0;                  // bitmap's top left from the pen on the baseline, pixels, y up
  float advance = 0;                        // pixels to the next pen position
};

class GlyphAtlas {
 public:
  // Face 0 of the font (a .ttf, or the first face of a .ttc), glyphs rasterised pixelHeight tall from the top
  // of the highest glyph to the bottom of the lowest. Check ok().
  explicit GlyphAtlas(const FontFile& font, float pixelHeight = 48.0f);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool ok() const { return face_ != nullptr; }
  bool hasGlyph(char32_t c) const;
  const Glyph& glyph(char32_t c);

  float ascent() const { return ascent_; }          // pixels above the baseline
  float lineHeight() const { return pixelHeight_; } // pixels from the highest to the lowest point
  int width() const { return width_; }
  int height() const { return height_; }
  // White texels whose alpha is the glyphs' coverage; a new texture after glyphs have been added.
  const Texture& texture();

 private:
  struct Face;
  int glyphIndex(char32_t c) const;
  Glyph rasterise(int index);

  std::unique_ptr<Face> face_;
  float pixelHeight_;
  float scale_ = 1;
  float ascent_ = 0;
  int width_ = 1024, height_ = 256;
  int penX_ = 2, penY_ = 2, rowHeight_ = 0;
  std::vector<std::uint8_t> coverage_;
  std::unordered_map<int, Glyph> glyphs_;  // by glyph index: every missing character shares glyph 0
  std::unique_ptr<Texture> texture_;
};

}  // namespace airtime
