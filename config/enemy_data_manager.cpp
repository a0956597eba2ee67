/*
 * Turns the catalogue's enemy records into one ready EnemyData per class. Awake runs Init on the
 * shared GameData, which empties the map and refills it through readUnitData. The game data must
 * be loaded first, or store.enemies() throws and the map stays empty. The stats are copied, so a
 * later change of perks shows only after another Init.
 */
#include "config/enemy_data_manager.h"

#include "config/game_data.h"
#include "host/engine.h"

namespace vexa {

void EnemyDataManager::Awake() { Init(); }

void EnemyDataManager::Init() { Init(GameData::Instance()); }

void EnemyDataManager::Init(const GameDataStore& store) {
  enemiesData.clear();
  for (int i = 0; i < EnemiesData::kClassCount; ++i) {
    const auto c = static_cast<EnemyClass>(i);
    enemiesData[c] = readUnitData(store, c);
  }
}

EnemyData EnemyDataManager::readUnitData(const GameDataStore& store, EnemyClass enemyClass) {
  rand_ = host::Engine::Current().random().Range(0, 2);
  const BaseEnemyGameData& record = store.enemies().Get(enemyClass);
  EnemyData data;
  data.availableFromStage = record.availableFromStage;
  data.damage = record.Damage();
  data.movementSpeed = record.MovementSpeed();
  data.attackSpeed = record.attackSpeed;
  data.attackRange = record.attackRange;
  data.hp = record.HitPoints();
  data.coins = record.Tokens();
  data.experience = record.Experience();
  data.type = EnemiesData::TypeOf(enemyClass);

  // Weight: weak for classes 0, 3, 6, 9; medium for 1, 4, 7, 10; strong for 2, 5, 8, 11.
  const int weight = static_cast<int>(enemyClass) % 3;
  // Both arrays are indexed by weight and hold addresses of this manager's fields, so an EnemyData
  // must not outlive the manager.
  const host::ObjectTemplate* first[] = {&weakEnemyTemplate, &mediumEnemyTemplate, &strongEnemyTemplate};
  const host::ObjectTemplate* second[] = {&weakEnemy, &mediumEnemy, &strongEnemy};
  const bool shooter = data.type == EnemyType::ranged;
  // For class 7 the weight is 1: if ranged, it gets mediumEnemy on a draw of 1, else
  // mediumEnemyTemplate.
  data.enemyTemplate = shooter && rand_ == 1 ? second[weight] : first[weight];
  return data;
}

}  // namespace vexa
