/*
 * Ints and floats draw from one generator; an empty range returns lo without drawing.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // One float above hi, so the half-open distribution can yield hi itself.
  float top = std::nextafter(hi, std::numeric_limits<float>::infinity());
  float v = std::uniform_real_distribution<float>(lo, top)(gen_);
  return std::min(v, hi);
}

}  // namespace plat
