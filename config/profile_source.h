// What the catalogue records read from the player's progress: upgrade levels, selected perks, stage,
// resources and attention marks. The profile layer implements it; tests give the values directly.
// Every derived value calls it on each reading, so an implementation must answer from live state.
#pragma once

#include <cstdint>

#include "config/profile_perk_keys.h"
#include "config/upgrade_parameter_keys.h"

namespace vexa {

class ProfileSource {
 public:
  virtual ~ProfileSource() = default;

  // The profile's upgradeLevels entry for key; levels count from 1.
  virtual int UpgradeLevel(UpgradeParameterKeys key) const = 0;
  // Whether the perk is among the perks selected for the stage (PlayerManager.selectedPerks).
  virtual bool IsPerkSelected(ProfilePerkKeys key) const = 0;

  virtual int PlayerStage() const = 0;
  virtual uint64_t PlayerExperience() const = 0;
  virtual uint64_t PlayerTokens() const = 0;
  virtual uint64_t PlayerBatteries() const = 0;
  virtual int PlayerCourage() const = 0;
  virtual int ExplosionGrenadeQuantity() const = 0;
  virtual int EmpGrenadeQuantity() const = 0;

  // The profile's upgradeParamAttention / perksAttention entries: true once the mark has been seen.
  virtual bool UpgradeParamAttentionSeen(UpgradeParameterKeys key) const = 0;
  virtual bool PerkAttentionSeen(ProfilePerkKeys key) const = 0;
};

}  // namespace vexa
