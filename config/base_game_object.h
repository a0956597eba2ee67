// The base of every equipment, ability and enemy record: the first stage at which the piece exists,
// and the two readings its derived values combine on every call: P, the current value of an upgrade
// parameter at the player's level, and K, a perk's value when the perk is selected (else 0).
#pragma once

#include "config/json_writing.h"
#include "config/profile_perk_keys.h"
#include "config/record_reader.h"
#include "config/upgrade_parameter_keys.h"

namespace vexa {

class GameDataStore;
class ProfileSource;

class BaseGameObject {
 public:
  explicit BaseGameObject(const GameDataStore& store) : store_(&store) {}
  virtual ~BaseGameObject() = default;
  BaseGameObject(const BaseGameObject&) = delete;
  BaseGameObject& operator=(const BaseGameObject&) = delete;

  virtual OrderedJson Serialize() const;
  virtual void Deserialize(const RecordReader& obj);

  int availableFromStage = 0;

 protected:
  float P(UpgradeParameterKeys key) const;
  float K(ProfilePerkKeys key) const;
  const ProfileSource& profile() const;
  const GameDataStore& store() const { return *store_; }

 private:
  const GameDataStore* store_;
};

}  // namespace vexa
