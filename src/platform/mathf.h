// Scalar helpers shared by the game and the engine. Angles are degrees unless a name says otherwise.
#pragma once

#include <algorithm>
#include <cmath>

namespace airtime {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

// a + (b - a) * t with t clamped to 0..1.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where v lies between a and b, clamped to 0..1; 0 when a == b.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

// -1, 0 or +1.
inline float sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
// +1 for x >= 0, -1 otherwise.
inline float signOrOne(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
inline float roundHalfEven(float x) {
  float whole = std::floor(x);
  float rest = x - whole;
  if (rest > 0.5f || (rest == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
  return whole + 0.0f;  // turns -0 into 0
}
inline int roundToInt(float x) { return static_cast<int>(roundHalfEven(x)); }

// x wrapped into [0, length).
inline float repeat(float x, float length) {
  // fmod is exact, where x - floor(x / length) * length goes below 0 whenever x / length rounds up to a whole
  // number. Adding length to a tiny negative remainder can round to length itself, which is 0 again.
  float r = std::fmod(x, length);
  if (r < 0.0f) r += length;
  return r >= length ? 0.0f : r + 0.0f;  // + 0 turns -0 into 0
}

// An angle in degrees read into [0, 360).
inline float wrapAngle360(float degrees) { return repeat(degrees, 360.0f); }

// Shortest signed difference from one angle to another, in (-180, 180].
inline float deltaAngle(float from, float to) {
  float d = repeat(to - from, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

// Moves current towards target by at most maxDelta, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

// True when a and b differ by no more than float rounding at their size.
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-35f);
}

}  // namespace airtime
