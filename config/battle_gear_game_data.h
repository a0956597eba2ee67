// One consumable of the battle gear screen. Price, stock, level and availability are read from the
// current profile and the equipment records; a battery's price follows its upgrade, not `price`.
#pragma once

#include <string>

#include "config/battle_gear_type.h"
#include "config/json_writing.h"
#include "config/record_reader.h"

namespace vexa {

class GameDataStore;

class BattleGearGameData {
 public:
  static constexpr std::string_view kIconFolder = "Menu/Icons/BattleGear/";

  explicit BattleGearGameData(const GameDataStore& store) : store_(&store) {}

  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  int Price() const;
  int GetMaxQuantity() const;
  int GetQuantity() const;
  int GetLevel() const;
  bool IsAvailable() const;
  int AvailableFromStage() const;

  std::string spritePath() const { return sprite.empty() ? std::string() : std::string(kIconFolder) + sprite; }
  std::string selectedSpritePath() const {
    return selectedSprite.empty() ? std::string() : std::string(kIconFolder) + selectedSprite;
  }

  std::string title;
  std::string description;
  int price = 0;
  std::string sprite;
  std::string selectedSprite;
  BattleGearType type = BattleGearType::ExplosionGrenade;

 private:
  const GameDataStore* store_;
};

}  // namespace vexa
