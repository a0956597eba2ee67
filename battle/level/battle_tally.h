// What the player's side did to the enemies in one stage, by where it came from: each weapon apart,
// each ability and grenade kind, the drone, the shock guns and the mesh network's chain. Damage is the
// health an enemy or boss actually lost (never more than it had), a kill is the hit that took the last
// of it. Counting only: nothing in the battle reads it back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "battle/level/player_damage_type.h"
#include "battle/level/weapon_class.h"

namespace vexa {

enum class DamageSource : int32_t {
  gun = 0,
  rifle = 1,
  rocket = 2,
  explosionGrenade = 3,
  empGrenade = 4,
  ram = 5,
  empField = 6,
  airSupport = 7,
  drone = 8,
  shockGuns = 9,
  meshChain = 10,
};

struct BattleTally {
  static constexpr int kSources = 11;
  static constexpr std::array<std::string_view, kSources> names = {
      "gun", "rifle", "rocket", "explosion_grenade", "emp_grenade", "ram",
      "emp_field", "air_support", "drone", "shock_guns", "mesh_chain"};

  std::array<float, kSources> damage{};
  std::array<int, kSources> kills{};
  // Weapons: shots that met an enemy. The rest: enemies reached.
  std::array<int, kSources> hits{};
  // Abilities and grenades: releases.
  std::array<int, kSources> uses{};

  // The source of a hit of this type; a weapon's hit is the weapon's in hand. None for `none`.
  static bool SourceOf(PlayerDamageType type, WeaponClass inHand, DamageSource& source) {
    switch (type) {
      case PlayerDamageType::abilitygrenade: source = DamageSource::explosionGrenade; return true;
      case PlayerDamageType::abilityempgrenade: source = DamageSource::empGrenade; return true;
      case PlayerDamageType::abilityram: source = DamageSource::ram; return true;
      case PlayerDamageType::abilityempfield: source = DamageSource::empField; return true;
      case PlayerDamageType::abilityairsupport: source = DamageSource::airSupport; return true;
      case PlayerDamageType::drone: source = DamageSource::drone; return true;
      case PlayerDamageType::shockGun: source = DamageSource::shockGuns; return true;
      case PlayerDamageType::weapon:
        if (inHand == WeaponClass::none) return false;
        source = static_cast<DamageSource>(static_cast<int32_t>(inHand));
        return true;
      case PlayerDamageType::none: return false;
    }
    return false;
  }

  static constexpr size_t Index(DamageSource source) { return static_cast<size_t>(source); }
  static constexpr size_t Index(WeaponClass weapon) { return static_cast<size_t>(weapon); }

  // A hit that took an enemy's health from `before` to `after`.
  void Record(DamageSource source, float before, float after) {
    if (!(before > 0.0f)) return;
    const auto i = static_cast<size_t>(source);
    const float lost = before - (after > 0.0f ? after : 0.0f);
    if (lost > 0.0f) damage[i] += lost;
    // A weapon's hits are its shots that met an enemy, counted where it fires: a rocket's blast reaches many.
    if (i > static_cast<size_t>(DamageSource::rocket)) hits[i] += 1;
    if (after <= 0.0f) kills[i] += 1;
  }
};

}  // namespace vexa
