/*
 * Turns a text mesh's string into textured quads. It splits the text into lines, measures them,
 * places the box by the anchor, then walks a pen along each line and adds a quad for each glyph
 * that has a picture.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <vector>

#include "engine/gui/gui_state.h"

namespace airtime {

VertexData layoutText(const TextMesh& text, GlyphAtlas& atlas, Color color, TextBox* box) {
  VertexData data;
  // Without a usable atlas the result is empty and box is left untouched.
  if (!atlas.ok()) return data;
  // Scaled so that characterSize 1 at fontSize 10 gives a line one unit high; fontSize 20 gives
  // two.
  float unitsPerPixel = text.characterSize * static_cast<float>(text.fontSize) / 10.0f / atlas.lineHeight();
  float lineHeight = atlas.lineHeight() * unitsPerPixel;
  float lineAdvance = lineHeight * text.lineSpacing;

  // Starting with one line means empty text still has a width for max_element to find.
  std::vector<std::u32string> lines(1);
  for (char32_t c : decodeUtf8(text.text)) {
    if (c == U'\n')
      lines.emplace_back();
    else if (c != U'\r')
      lines.back().push_back(c);
  }
  std::vector<float> widths;
  for (const std::u32string& line : lines) {
    float width = 0;
    // Measuring also asks for every glyph before the uv are divided by the atlas's size, which
    // matters because asking may make the atlas grow.
    for (char32_t c : line) width += atlas.glyph(c).advance * unitsPerPixel;
    widths.push_back(width);
  }
  float boxWidth = *std::max_element(widths.begin(), widths.end());
  float boxHeight = lineHeight + lineAdvance * static_cast<float>(lines.size() - 1);

  // The anchor counts along rows of three: 4 is column 1, row 1, which puts the origin in the
  // middle of the box.
  int column = static_cast<int>(text.anchor) % 3, row = static_cast<int>(text.anchor) / 3;
  float left = -boxWidth * 0.5f * static_cast<float>(column);
  float top = boxHeight * 0.5f * static_cast<float>(row);
  if (box != nullptr) *box = {left, top, boxWidth, boxHeight};

  float alignShare = text.alignment == TextAlignment::Left ? 0.0f : text.alignment == TextAlignment::Center ? 0.5f : 1.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float penX = left + (boxWidth - widths[i]) * alignShare;
    float baseline = top - lineAdvance * static_cast<float>(i) - atlas.ascent() * unitsPerPixel;
    for (char32_t c : lines[i]) {
      const Glyph& g = atlas.glyph(c);
      // A glyph without a picture gets no quad, yet the pen still moves on.
      if (g.width > 0) {
        float x0 = penX + g.left * unitsPerPixel, x1 = x0 + static_cast<float>(g.width) * unitsPerPixel;
        float y1 = baseline + g.top * unitsPerPixel, y0 = y1 - static_cast<float>(g.height) * unitsPerPixel;
        // uv in the atlas as the texture holds it: v = 0 at its bottom row.
        float w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
        float u0 = static_cast<float>(g.x) / w, u1 = static_cast<float>(g.x + g.width) / w;
        float vTop = 1.0f - static_cast<float>(g.y) / h, vBottom = 1.0f - static_cast<float>(g.y + g.height) / h;
        Vector3 facing{0, 0, -1};  // towards a camera behind the text
        data.addQuad({{x0, y0, 0}, facing, {u0, vBottom}, color}, {{x0, y1, 0}, facing, {u0, vTop}, color},
                     {{x1, y1, 0}, facing, {u1, vTop}, color}, {{x1, y0, 0}, facing, {u1, vBottom}, color});
      }
      penX += g.advance * unitsPerPixel;
    }
  }
  return data;
}

}  // namespace airtime
