// Plans a stage's waves from its number alone and releases them: on a timer or when the field is
// nearly empty, each enemy placed on the diagonal spawn line with its own paint, speed and walk cycle,
// enemies reused from a pool after their death; on every fifth stage the bosses and their escort
// follow the last wave. A plan always finishes: every stage releases its last wave.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "battle/level/spawn_state.h"
#include "battle/level/weapon_class.h"
#include "config/enemy_class.h"
#include "config/enemy_data.h"
#include "host/color.h"
#include "host/material_properties.h"
#include "host/name_hash.h"
#include "host/object_template.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class MeshModeManager;
class SoundManager;

class EnemiesData;
class EnemyController;

class SpawnManager : public host::Singleton<SpawnManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SpawnManager";
  static constexpr int kExecutionOrder = -40;
  static constexpr int kClassCount = 12;
  static constexpr float kBandHalfWidth = 6.4f;

  // The wave plan of a stage, computed from the stage number and the catalogue alone.
  struct Plan {
    int baseUnitsQuantity = 19;
    float waveInterval = 11.0f;
    int waveCount = 8;
    int bossWaveContent = 2;
    int length = 1;
    std::array<int, kClassCount> enemies{};
    std::vector<int> countEnemiesInWave;
    std::vector<std::vector<EnemyClass>> enemiesInWaves;
    std::vector<EnemyClass> bossEnemies;
  };

  std::vector<host::Color> enemyColors;
  host::Ref<host::GameObject> enemyParent;
  host::ObjectTemplate repairmech;
  host::ObjectTemplate hoverbot;
  host::ObjectTemplate defender;
  SpawnState currentState = SpawnState::idle;
  host::Vec3 minPlacementPos;
  host::Vec3 maxPlacementPos;
  std::vector<host::Color> repairmechColors;
  std::vector<host::Color> hoverbotColors;
  std::vector<host::Color> defenderColors;
  std::array<float, kClassCount> enemiesCoeff{-1.0f, -0.7f, -0.5f, -0.2f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 1.1f, 1.2f};
  std::array<float, kClassCount> enemiesProbCoeff{9.0f, 5.0f, 3.3f, 2.5f, 2.0f, 1.65f,
                                                  1.42f, 1.25f, 1.1f, 1.0f, 0.9f, 0.8f};
  static constexpr int walkSpeedFloatAnimHash = host::NameHash("WalkSpeed");
  static constexpr int MaskColor = host::MaterialProperty::kMaskColorId;
  static constexpr int EdgeColour2 = host::MaterialProperty::kEdgeColour2Id;

  void Start() override;
  void Update() override;

  // Plans the stage held by the universe.
  void Init();
  // The plan for a stage with these catalogue stages of availability (one per class, class order).
  static Plan MakePlan(int stage, const std::array<int, kClassCount>& availableFromStage,
                       const std::array<float, kClassCount>& coeff, const std::array<float, kClassCount>& probCoeff);

  void GenerateEnemy(EnemyClass eClass);
  static WeaponClass GenerateEnemyWeapon(EnemyClass eClass);
  EnemyController* GenerateEnemyByClass(EnemyClass eClass, WeaponClass weaponClass);
  EnemyClass GenerateEnemyClass() { return DrawClass(plan_.enemies); }
  void StartBossMode(float interval);
  void SpawnBosses(int part);
  int RemainingEnemies() const { return plan_.baseUnitsQuantity - spawnedEnemies_; }

  const Plan& plan() const { return plan_; }
  int spawnedEnemies() const { return spawnedEnemies_; }
  int currentWaveIndex() const { return currentWaveIndex_; }
  float elapsedTime() const { return elapsedTime_; }
  float minX() const { return minX_; }
  float maxX() const { return maxX_; }
  const std::vector<host::Ref<host::GameObject>>& enemiesPool() const { return enemiesPool_; }

  // The walk-speed factor of an animation layer.
  static float LayerWalkFactor(int layer);

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<MeshModeManager> mesh_;
  host::Required<SoundManager> sound_;
  static EnemyClass DrawClass(std::array<int, kClassCount>& counts);
  static int RoundHalfAway(float value);
  const EnemyData* DataOf(EnemyClass eClass) const;
  float DepthOf(const host::ObjectTemplate* objectTemplate) const;
  host::Color PickColor(const std::vector<host::Color>& list, int index, const char* what);

  Plan plan_;
  int spawnedEnemies_ = 0;
  int currentWaveIndex_ = 0;
  int enemiesToSpawn_ = 0;
  int nextEntry_ = 0;
  float elapsedTime_ = 0.0f;
  std::vector<host::Ref<host::GameObject>> enemiesPool_;
  std::vector<const EnemyData*> enemiesInWave_;
  float waveLength_ = 0.0f;
  static constexpr float kSpawnMinX = -15.0f;
  static constexpr float kSpawnMaxX = -11.0f;
  float minX_ = kSpawnMinX;
  float maxX_ = kSpawnMaxX;
  std::vector<std::pair<const host::ObjectTemplate*, float>> depths_;
  bool colorFaultLogged_ = false;
};

}  // namespace vexa
