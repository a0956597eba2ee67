/*
 * Answers questions about one consumable by combining its own record with lookups in the store.
 * The record supplies texts, pictures and a type, and the type selects which equipment record or
 * profile counter is asked. Looked-up values are not kept, so answers follow the profile. A new
 * type needs its own case in each switch and in IsAvailable(), or it answers 0 or false.
 */
#include "config/battle_gear_game_data.h"

#include "config/game_data_store.h"
#include "config/profile_source.h"

namespace vexa {

void BattleGearGameData::Deserialize(const RecordReader& obj) {
  title = obj.String("title");
  description = obj.String("description");
  price = obj.Int("price", 0, 1000000000);
  sprite = obj.ResourceName("sprite");
  selectedSprite = obj.ResourceName("selectedSprite");
  type = obj.Enum<BattleGearType>("type");
}

OrderedJson BattleGearGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["title"] = title;
  obj["description"] = description;
  obj["price"] = price;
  obj["sprite"] = sprite;
  obj["selectedSprite"] = selectedSprite;
  obj["type"] = std::string(EnumName(type));
  return obj;
}

int BattleGearGameData::Price() const {
  switch (type) {
    case BattleGearType::ExplosionGrenade:
    case BattleGearType::EMPGrenade:
    case BattleGearType::CourageBox: return price;
    case BattleGearType::Battery: return store_->gameObjects().Batteries().Price();
    default: return 0;
  }
}

// Only the two grenades have a stock size to look up. A courage box or battery answers 0 even when
// GetQuantity() is above 0, so comparing the two makes sense for grenades alone.
int BattleGearGameData::GetMaxQuantity() const {
  switch (type) {
    case BattleGearType::ExplosionGrenade: return store_->gameObjects().ExplosionGrenades().MaxStock();
    case BattleGearType::EMPGrenade: return store_->gameObjects().EMPGrenades().MaxStock();
    default: return 0;
  }
}

int BattleGearGameData::GetQuantity() const {
  const ProfileSource& p = store_->profile();
  switch (type) {
    case BattleGearType::ExplosionGrenade: return p.ExplosionGrenadeQuantity();
    case BattleGearType::EMPGrenade: return p.EmpGrenadeQuantity();
    // This is the player's courage itself, not a number of boxes.
    case BattleGearType::CourageBox: return p.PlayerCourage();
    case BattleGearType::Battery: return static_cast<int>(static_cast<uint32_t>(p.PlayerBatteries()));
    default: return 0;
  }
}

// One parameter stands for each type: stock size for grenades, capacity for batteries. A courage
// box has no level and answers 0.
int BattleGearGameData::GetLevel() const {
  const ProfileSource& p = store_->profile();
  switch (type) {
    case BattleGearType::ExplosionGrenade: return p.UpgradeLevel(UpgradeParameterKeys::ExplosionGrenadesMaxAmmoStockKey);
    case BattleGearType::EMPGrenade: return p.UpgradeLevel(UpgradeParameterKeys::EmpGrenadesMaxAmmoStockKey);
    case BattleGearType::Battery: return p.UpgradeLevel(UpgradeParameterKeys::BatteriesEnergyCapacityKey);
    default: return 0;
  }
}

bool BattleGearGameData::IsAvailable() const {
  if (type == BattleGearType::CourageBox) return true;
  // Without this test an unhandled type would get first stage 0 from AvailableFromStage() and pass
  // the comparison below.
  if (type != BattleGearType::ExplosionGrenade && type != BattleGearType::EMPGrenade &&
      type != BattleGearType::Battery) {
    return false;
  }
  // The first stage itself counts: with a first stage of 5, stage 5 passes and stage 4 does not.
  return store_->profile().PlayerStage() >= AvailableFromStage();
}

int BattleGearGameData::AvailableFromStage() const {
  const GameObjectsData& g = store_->gameObjects();
  switch (type) {
    case BattleGearType::ExplosionGrenade: return g.ExplosionGrenades().availableFromStage;
    case BattleGearType::EMPGrenade: return g.EMPGrenades().availableFromStage;
    case BattleGearType::Battery: return g.Batteries().availableFromStage;
    default: return 0;
  }
}

}  // namespace vexa
