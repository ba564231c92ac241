// RGBA colour, each channel 0..1 by convention (not enforced: HDR values pass through).
#pragma once

#include "platform/mathf.h"

namespace airtime {

// A plain value of four floats whose arithmetic treats alpha like the other channels and does not
// clamp: adding two opaque colours gives alpha 2, and scaling by 0.5 halves the opacity too.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
};

// t is held to 0..1, so the blend never runs past either colour: 1.5 counts as 1.
inline Color lerp(Color x, Color y, float t) { return x + (y - x) * clamp01(t); }

}  // namespace airtime
