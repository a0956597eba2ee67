/*
 * Derives every draw from one 64-bit state that NextUInt advances. Results therefore depend on the
 * order and number of earlier calls, and the rejection loops use a varying number of steps.
 */
#include "host/random.h"

#include <algorithm>

namespace vexa::host {

Random::Random(uint64_t seed, uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period.
  inc_ = (stream << 1u) | 1u;
  NextUInt();
  state_ += seed;
  NextUInt();
}

uint32_t Random::NextUInt() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the shift below 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint64_t Random::NextUInt64() {
  uint64_t hi = NextUInt();
  return (hi << 32) | NextUInt();
}

uint32_t Random::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // This is 2^32 mod bound: for 10 it is 6, so rejecting 0 to 5 leaves a whole multiple of 10
  // values.
  uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
  for (;;) {
    uint32_t r = NextUInt();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span of two ints can overflow an int.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
}

float Random::value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f); }

float Random::Range(float min, float max) {
  float t = value();
  float r = min + (max - min) * t;
  float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(r, lo, hi);
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, which fixes which draw becomes x, y and z.
    Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    if (v.sqrMagnitude() > 1e-6f) return v.normalized();
  }
}

Random Random::Fork() {
  // Separate statements fix the draw order; function arguments would not.
  uint64_t seed = NextUInt64();
  uint64_t stream = NextUInt64();
  return Random(seed, stream);
}

}  // namespace vexa::host
