// A text mesh's text as glyph quads in its node's axes: x to the right, y up, lines going down, the box
// placed by the anchor and each line aligned within it.
#pragma once

#include "engine/render/glyph_atlas.h"
#include "engine/render/gpu_mesh.h"
#include "platform/text_mesh.h"

namespace airtime {

struct TextBox {
  float left = 0, top = 0, width = 0, height = 0;  // in the node's axes, y up
};

// One quad per visible glyph, coloured `color`, with uv into the atlas (which may grow while laying out, so
// take its texture afterwards). `box` receives the text's box.
VertexData layoutText(const TextMesh& text, GlyphAtlas& atlas, Color color, TextBox* box = nullptr);

}  // namespace airtime
