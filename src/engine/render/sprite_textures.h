// Pictures the renderer makes for itself: the soft round sprite of particles and the dark disc of a blob
// shadow whose material has no texture.
#pragma once

#include <memory>

#include "platform/material.h"

namespace airtime {

// White, opaque in the middle and fading smoothly to nothing at the rim of the inscribed circle.
std::unique_ptr<Texture> makeSoftSprite(int size);
// Black, 70% opaque in the middle, fading to nothing at the rim.
std::unique_ptr<Texture> makeShadowDisc(int size);

}  // namespace airtime
