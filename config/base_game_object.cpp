/*
 * Handles the one field shared by the records and forwards parameter, perk and profile lookups to
 * the store given at construction.
 */
#include "config/base_game_object.h"

#include "config/game_data_store.h"

namespace vexa {

OrderedJson BaseGameObject::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["availableFromStage"] = availableFromStage;
  return obj;
}

void BaseGameObject::Deserialize(const RecordReader& obj) { availableFromStage = obj.Int("availableFromStage", 1, 1000000); }

// Nothing is cached, so the store must outlive the record.
float BaseGameObject::P(UpgradeParameterKeys key) const { return store_->ParameterValue(key); }

float BaseGameObject::K(ProfilePerkKeys key) const { return store_->PerkValue(key); }

const ProfileSource& BaseGameObject::profile() const { return store_->profile(); }

}  // namespace vexa
