// The layer table (32 layers; "Default" 0, "UI" 5, "Enemies" 9, "Environment" 10, the rest free
// and unnamed) and a mask of layers for ray casts. Masks are built from names, so game code never
// spells a bit; a name that is not in the table is a wiring fault and throws.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vexa::host {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  static constexpr int kEnemies = 9;
  static constexpr int kEnvironment = 10;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value_(bits) {}
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Of(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? LayerMask(1u << layer) : LayerMask();
  }

  // The layer of a name, or -1 when the table has no such name.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" for a free layer or one out of range.
  static std::string_view LayerToName(int layer);
  // The mask of the named layers; throws std::invalid_argument naming an unknown one.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value_ >> layer) & 1u; }
  constexpr uint32_t value() const { return value_; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value_ | o.value_); }
  constexpr LayerMask operator~() const { return LayerMask(~value_); }
  constexpr bool operator==(const LayerMask&) const = default;

 private:
  uint32_t value_ = 0;
};

}  // namespace vexa::host
