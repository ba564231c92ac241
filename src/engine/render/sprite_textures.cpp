/*
 * Fills square RGBA pictures in memory in which the grey is constant and alpha alone draws the
 * round shape. One helper computes the texels, and the two makers differ just in the grey and the
 * central strength they pass it.
 */
#include "engine/render/sprite_textures.h"

#include <algorithm>
#include <cmath>

namespace airtime {
namespace {

// Alpha falls from centreAlpha at the middle to 0 at the rim, with a smooth shoulder.
std::unique_ptr<Texture> radialFade(const char* name, int size, std::uint8_t grey, float centreAlpha) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  float half = 0.5f * static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half texel measures from texel centres, which keeps the picture symmetrical: at size 4
      // the columns fall at -0.75, -0.25, 0.25 and 0.75.
      float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
      // Corners lie beyond the circle; without the clamp the squared fade would rise again there.
      float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      float fade = 1.0f - r * r;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = static_cast<std::uint8_t>(std::lround(255.0f * centreAlpha * fade * fade));
    }
  return std::make_unique<Texture>(name, size, size, std::move(rgba));
}

}  // namespace

std::unique_ptr<Texture> makeSoftSprite(int size) { return radialFade("(soft sprite)", size, 255, 1.0f); }

std::unique_ptr<Texture> makeShadowDisc(int size) { return radialFade("(shadow disc)", size, 0, 0.7f); }

}  // namespace airtime
