// The six read-only catalogues built from the game-data document, and the two readings every
// derived value combines: an upgrade parameter's current value and a selected perk's value.
// Loading either completes or throws a DataError and leaves the store as it was; once loaded,
// the catalogues never change, so references into them stay valid for the store's life.
#pragma once

#include <memory>
#include <string_view>

#include "config/battle_gear_data.h"
#include "config/bonuses_data.h"
#include "config/enemies_data.h"
#include "config/fixed_profile_source.h"
#include "config/game_objects_data.h"
#include "config/perks_data.h"
#include "config/record_reader.h"
#include "config/upgrade_data.h"

namespace vexa {

class GameDataStore {
 public:
  static constexpr std::string_view kDocumentPath = "GameData/GameData";

  GameDataStore();
  ~GameDataStore();
  GameDataStore(const GameDataStore&) = delete;
  GameDataStore& operator=(const GameDataStore&) = delete;

  // Reads "GameData/GameData" and every table it names through `texts`. A missing or malformed
  // game-data document is a DataError; loading a second time is a logic error.
  void Load(const TextLoader& texts);
  // Builds the catalogues from the object under "GameData"; further documents come from the
  // reader's text loader. An upgrade section that lists no parameter for some key is a DataError
  // (a parameter table that does not exist only leaves that parameter without levels).
  void Deserialize(const RecordReader& gameData);
  // The six catalogues under their document keys (without the "GameData" wrapper).
  OrderedJson Serialize() const;

  bool isLoaded() const { return gameObjects_ != nullptr; }

  // The catalogues; std::logic_error before loading.
  const GameObjectsData& gameObjects() const;
  const UpgradeData& upgrades() const;
  const EnemiesData& enemies() const;
  const PerksData& perks() const;
  const BonusesData& bonuses() const;
  const BattleGearData& battleGear() const;

  // The progress every derived value reads. Until one is attached (and after detaching with
  // nullptr) the store answers for a starting profile: every level 1, stage 1, no perk selected.
  void SetProfileSource(const ProfileSource* source) { profile_ = source; }
  const ProfileSource& profile() const { return profile_ ? *profile_ : startingProfile_; }

  // P(key): the parameter's table value at the profile's level. A parameter that no upgrade object
  // lists, or whose table has no entry at that level, is a packaging fault (DataError).
  float ParameterValue(UpgradeParameterKeys key) const;
  // K(key): the perk's value when it is selected, else 0.
  float PerkValue(ProfilePerkKeys key) const;

 private:
  std::unique_ptr<GameObjectsData> gameObjects_;
  std::unique_ptr<UpgradeData> upgrades_;
  std::unique_ptr<EnemiesData> enemies_;
  std::unique_ptr<PerksData> perks_;
  std::unique_ptr<BonusesData> bonuses_;
  std::unique_ptr<BattleGearData> battleGear_;
  FixedProfileSource startingProfile_;
  const ProfileSource* profile_ = nullptr;
};

}  // namespace vexa
