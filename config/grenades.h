// The common part of the two grenade kinds: the grenade button's cooldown, and whether the player's
// stage has reached the grenades at all.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class Grenades : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  OrderedJson Serialize() const override;
  void Deserialize(const RecordReader& obj) override;

  virtual float UsageCooldownTime() const { return usageCooldownTime; }
  bool IsAvailable() const;

  float usageCooldownTime = 0.0f;
};

}  // namespace vexa
