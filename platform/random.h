#pragma once
// The game's random numbers: one seeded generator per run, so that a headless run repeats exactly.
#include <cstdint>
#include <random>

namespace plat {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  int range(int minInclusive, int maxExclusive);        // half-open
  float range(float minInclusive, float maxInclusive);  // closed

 private:
  std::mt19937 gen_;
};

}  // namespace plat
