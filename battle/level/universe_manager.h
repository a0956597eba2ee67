// The state of one stage: the barrier's health, the energy pool, the grenade stock, the living enemies
// and bosses, the mesh-network colour groups, the rewards so far and the stage's statistics. Every hit
// of the battle passes through here, and GameOver ends the stage once: it pays out, sends
// "level_finish" and queues the statistics; calls after it change nothing.
#pragma once

#include <string_view>
#include <vector>

#include "config/level_result.h"
#include "battle/level/player_damage_type.h"
#include "battle/level/weapon_class.h"
#include "config/base_perk_game_data.h"
#include "config/enemy_class.h"
#include "host/color.h"
#include "host/name_hash.h"
#include "host/object_template.h"
#include "host/routine.h"
#include "host/random.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "host/vec3.h"
#include "host/required.h"
#include "profile/grenade_type.h"

namespace vexa::host {
class Camera;
}

namespace vexa {

class LevelPlayManager;
class PlayerController;
class AdrenalinManager;
class MeshModeManager;
class SoundManager;

class CameraController;
class EnemyController;
class EnemyObjectController;

class UniverseManager : public host::Singleton<UniverseManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.UniverseManager";
  // Starts after the profile (it reads the stage) and before the spawner and the level flow.
  static constexpr int kExecutionOrder = -50;

  // One mesh-network colour and its living enemies.
  struct ColorGroup {
    host::Color color;
    std::vector<host::Ref<host::GameObject>> units;
  };

  float experienceMultiplier = 1.0f;
  float tokensMultiplier = 1.0f;
  int levelExperience = 0;
  int levelCoins = 0;
  int levelBatteries = 0;
  int bonusExperience = 0;
  int bonusCoins = 0;
  std::vector<const BasePerkGameData*> levelPerks;
  std::vector<host::Color> colors;
  int maxColors = 2;
  int currentStage = 1;
  float fenceHP = 0.0f;
  float maxFenceHP = 0.0f;
  host::ObjectTemplate gunTemplate;
  host::ObjectTemplate rifleTemplate;
  host::ObjectTemplate rocketTemplate;
  host::Ref<host::GameObject> fence;
  std::vector<host::Ref<host::GameObject>> bossObjects;
  std::vector<host::Ref<host::GameObject>> enemiesObject;
  host::ObjectTemplate expSphere;
  host::ObjectTemplate coin;
  float maxEnergy = 0.0f;
  float energy = 0.0f;
  int grenadeStock = 0;
  float energyRecoverySpeed = 0.0f;
  float adrenalineActivationThreshold = 0.0f;
  float adrenalineTime = 0.0f;
  host::Ref<host::GameObject> generator;
  host::Ref<host::GameObject> energyWires;
  std::vector<host::Ref<host::GameObject>> shockGuns;
  host::Ref<host::GameObject> drone;
  host::Ref<host::GameObject> shockGunsWires;
  host::Ref<host::GameObject> fenceEffect;
  host::Ref<host::GameObject> rocketExplosion;
  host::Ref<host::GameObject> defenderFlashStrikePFX;
  bool isTwoBossOnLevel = false;
  GrenadeType grenadeType = GrenadeType::ExplosionGrenade;

  int statsBatteriesUsed = 0;
  float statsMeshNetworkPowerOnTime = 0.0f;
  int statsMeshNetworkKills = 0;
  float statsBarrierDamageSustained = 0.0f;
  int statsGunKills = 0;
  int statsGunBulletsShot = 0;
  int statsRifleKills = 0;
  int statsRifleBulletsShot = 0;
  int statsRocketKills = 0;
  int statsRocketMissilesShot = 0;
  int statsDroneKills = 0;
  int statsExplosionGrenadesKills = 0;
  int statsEMPGrenadesHits = 0;
  int statsTotalEnemiesKills = 0;
  int statsCriticalHits = 0;
  int statsGroundEnemiesKills = 0;
  int statsRangedEnemiesKills = 0;
  int statsAirSupportUses = 0;
  int statsAirSupportKills = 0;
  int statsEMPFieldHits = 0;
  int statsEMPFieldUses = 0;
  int statBatteringRamHits = 0;
  int statsBatteringRamUses = 0;

  std::vector<ColorGroup> colorsUnits;

  static constexpr int disableBoolAnimHash = host::NameHash("Disable");
  static constexpr int walkSpeedFloatAnimHash = host::NameHash("WalkSpeed");

  host::Ref<CameraController> mainCameraController;

  void Awake() override;
  void Start() override;

  // The main camera (the object tagged "MainCamera"), looked up again once its scene is gone.
  static host::Camera* MainCamera();

  void InitFromStartConditions();
  const host::ObjectTemplate* GetWeaponTemplateByClass(WeaponClass weapon) const;
  void SpendGrenade();

  void DealDamage(float dmg, host::Vec3 dmgPos);
  void DamageEnemy(host::GameObject& obj, float damage, PlayerDamageType damageType);
  void SplashDamageForEnemy(float radius, float damage, PlayerDamageType dmgType, host::Vec3 centre, bool crit);
  void FreezeEnemies(float radius, float damageRatio, PlayerDamageType dmgType, host::Vec3 centre, float stopTime);

  void EnemyDeath(EnemyController& enemy, PlayerDamageType damageType);
  void BossDeath(EnemyObjectController& boss);
  void DeathsCount(EnemyController& ec, PlayerDamageType dmgType);
  void AddPrize(EnemyObjectController& obj);
  void RegisterAdditionalDeathStats(PlayerDamageType dmgType, EnemyClass enemyType);

  bool FullEnergy() const { return energy >= maxEnergy; }
  void RecoverEnergy();
  bool AddEnergy();

  // Pauses nest: each Pause is undone by one UnPause, and the last one restores the play state the
  // first one found, so a pause menu opened over a tutorial does not resume the battle behind it.
  // After the stage has ended both do nothing.
  void Pause();
  void UnPause();
  bool isPaused() const { return pauseDepth_ > 0; }
  void GameOver(LevelResult result);
  bool isGameOver() const { return gameOver_; }

  // The group of a mesh-network colour, or nullptr.
  ColorGroup* ColorGroupOf(host::Color color);
  // The random source of the stage (the spawner and the enemies draw from it too).
  host::Random& rng() { return rng_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<PlayerController> hero_;
  host::Required<AdrenalinManager> adrenalin_;
  host::Required<MeshModeManager> mesh_;
  host::Required<SoundManager> sound_;
  template <class T>
  static void Shuffle(std::vector<T>& items, host::Random& random);
  void SetEnemyAnimationPaused(bool paused);
  void AddPayouts();
  void SendAnalytics(LevelResult result);
  void SaveStatistics(LevelResult result);
  host::Routine GameOverSounds();
  host::Color ColorAt(size_t index);

  host::Random rng_;
  int pauseDepth_ = 0;
  int stateBeforePause_ = 0;
  bool gameOver_ = false;
  bool colorFaultLogged_ = false;
};

}  // namespace vexa
