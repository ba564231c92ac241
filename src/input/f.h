// Small screen helpers of the vehicle menus.
#pragma once

#include "platform/vector.h"

namespace airtime {

class F {
 public:
  // A point given as fractions of the screen (0..1 from the top-left) in pixels.
  static Vector2 NormalViewPos(Vector2 fraction, int screenWidth, int screenHeight) {
    return {fraction.x * static_cast<float>(screenWidth), fraction.y * static_cast<float>(screenHeight)};
  }
};

}  // namespace airtime
