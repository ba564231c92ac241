// The run's random numbers: a small PCG generator with our own mapping to ranges, so a seed gives the same
// sequence on every machine and standard library.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace airtime {

class RandomSource final : public Random {
 public:
  explicit RandomSource(std::uint32_t seed = 1) { RandomSource::seed(seed); }

  int range(int min, int maxExclusive) override {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32));
  }

  float range(float min, float max) override {
    if (!(max > min)) return min;
    // 24 random bits over [0, 1], both ends reachable.
    float unit = static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
    float value = min + (max - min) * unit;
    return value > max ? max : value;
  }

  void seed(std::uint32_t seed) override {
    state_ = 0;
    next();
    state_ += seed;
    next();
  }

 private:
  std::uint32_t next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }

  std::uint64_t state_ = 0;
};

}  // namespace airtime
