// Precomputed identifiers of names (animator parameters and states, material properties): a 32-bit
// FNV-1a hash of the name's bytes, the same in every run and on every machine, and usable at
// compile time (`static constexpr int kWalkSpeed = NameHash("WalkSpeed");`).
#pragma once

#include <cstdint>
#include <string_view>

namespace vexa::host {

constexpr int NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace vexa::host
