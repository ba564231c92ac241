// Random numbers for game rules (sound picks, screech starts, spark counts). One seeded sequence per run,
// so headless runs with the same inputs repeat exactly.
#pragma once

#include <cstdint>

namespace airtime {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number in [min, maxExclusive); min when the range is empty.
  virtual int range(int min, int maxExclusive) = 0;
  // A number in [min, max], both ends included; min when max < min.
  virtual float range(float min, float max) = 0;
  virtual void seed(std::uint32_t seed) = 0;
};

}  // namespace airtime
