// The grenade kind the player takes into battle. The numbers are stored in the profile file,
// so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexa {

enum class GrenadeType : int32_t { ExplosionGrenade = 0, EMPGrenade = 1 };

constexpr std::string_view GrenadeTypeName(GrenadeType type) {
  switch (type) {
    case GrenadeType::ExplosionGrenade: return "ExplosionGrenade";
    case GrenadeType::EMPGrenade: return "EMPGrenade";
  }
  return {};
}

constexpr std::optional<GrenadeType> GrenadeTypeFromName(std::string_view name) {
  if (name == "ExplosionGrenade") return GrenadeType::ExplosionGrenade;
  if (name == "EMPGrenade") return GrenadeType::EMPGrenade;
  return std::nullopt;
}

constexpr bool IsKnownGrenadeType(int32_t value) { return value == 0 || value == 1; }

}  // namespace vexa
