// The battle's per-class enemy data, built once when the component is created: the catalogue's
// values with the perks selected for this stage, and a template per class (shooters pick one of
// their weight's two templates at random).
#pragma once

#include <map>
#include <string_view>

#include "config/enemy_class.h"
#include "config/enemy_data.h"
#include "host/object_template.h"
#include "host/singleton.h"

namespace vexa {

class GameDataStore;

class EnemyDataManager : public host::Singleton<EnemyDataManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.EnemyDataManager";

  void Awake() override;
  // Builds enemiesData from the loaded game data (GameData's instance unless given).
  void Init();
  void Init(const GameDataStore& store);

  std::map<EnemyClass, EnemyData> enemiesData;

  // Set on the scene object; a class's EnemyData points at the field, so later changes show.
  host::ObjectTemplate weakEnemyTemplate;
  host::ObjectTemplate weakEnemy;
  host::ObjectTemplate mediumEnemyTemplate;
  host::ObjectTemplate mediumEnemy;
  host::ObjectTemplate strongEnemyTemplate;
  host::ObjectTemplate strongEnemy;

 private:
  EnemyData readUnitData(const GameDataStore& store, EnemyClass enemyClass);

  int rand_ = 0;
};

}  // namespace vexa
