// The seeded random source: PCG32 (XSH RR) with fixed bounded-draw rules, so a seed gives the same
// numbers with every compiler and library. Integers exclude the upper bound (an empty range answers
// its lower bound); reals include both bounds.
#pragma once

#include <cstdint>

#include "host/vec3.h"

namespace vexa::host {

class Random {
 public:
  explicit Random(uint64_t seed = 1, uint64_t stream = 0x5851f42d4c957f2dULL);

  uint32_t NextUInt();
  uint64_t NextUInt64();
  // Uniform in [0, bound) by rejection of the biased low values; bound 0 answers 0.
  uint32_t Below(uint32_t bound);
  // [minInclusive, maxExclusive); when max <= min the answer is min.
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both included; the bounds may come in either order.
  float Range(float min, float max);
  // [0, 1], both included (24-bit resolution).
  float value();
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  // An independent generator seeded from this one (per-instance generators of game objects).
  Random Fork();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace vexa::host
