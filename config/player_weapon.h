// The common part of the three weapons: reload time and the reload bar's hot zone, both shaped by
// the ammunition upgrades. The hot zone widens on both sides by half the boost times its width.
#pragma once

#include "config/base_game_object.h"
#include "config/damage_type.h"

namespace vexa {

class PlayerWeapon : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  OrderedJson Serialize() const override;
  void Deserialize(const RecordReader& obj) override;

  // Seconds. The reload perk applies here and again in the reload bar; both are intended.
  virtual float ReloadTime() const;
  virtual float MinReloadHotZoneLocation() const;
  virtual float MaxReloadHotZoneLocation() const;
  virtual vexa::DamageType DamageType() const { return damageType; }

  float reloadTime = 0.0f;
  float minReloadHotZoneLocation = 0.0f;
  float maxReloadHotZoneLocation = 0.0f;
  vexa::DamageType damageType = vexa::DamageType::Hit;

 private:
  float HotZoneWidening() const;
};

}  // namespace vexa
