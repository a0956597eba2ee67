// The barrier: its hit points (raised by the barrier perk) and its shock guns' damage, energy
// requirement and attack speed.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class BarrierGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  OrderedJson Serialize() const override {
    OrderedJson obj = BaseGameObject::Serialize();
    obj["shockGunsAttackSpeed"] = JsonFloat(shockGunsAttackSpeed);
    return obj;
  }
  void Deserialize(const RecordReader& obj) override {
    BaseGameObject::Deserialize(obj);
    shockGunsAttackSpeed = obj.Float("shockGunsAttackSpeed", 0.0f, 100.0f);
  }

  float BarrierDefense() const {
    return P(UpgradeParameterKeys::DefenceBarrierDefenseKey) * (1.0f + K(ProfilePerkKeys::BarrierDefenseBoostPerkKey));
  }
  float ShockGunsDamage() const { return P(UpgradeParameterKeys::DefenceShockGunsDamageKey); }
  float ShockGunsEnergyRequirements() const {
    return P(UpgradeParameterKeys::DefenceShockGunsEnergyRequirementsKey);
  }
  float ShockGunsAttackSpeed() const { return shockGunsAttackSpeed; }

  float shockGunsAttackSpeed = 0.0f;
};

}  // namespace vexa
