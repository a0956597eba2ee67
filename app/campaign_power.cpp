#include "app/campaign_power.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/enemy_data_manager.h"
#include "config/game_data.h"

namespace vexa::app {
namespace {

// A critical hit comes with the weapon's chance plus Jack's boost and adds the base damage times
// (boost + 0.3).
float CriticalFactor(float chance, float jackBoost) {
  return 1.0f + std::min(1.0f, chance + jackBoost) * (jackBoost + 0.3f);
}

// Damage a second of a weapon that empties its clip at `rate` shots a second and then reloads.
float Sustained(float damage, int clip, float rate, float reloadSeconds) {
  if (clip <= 0 || rate <= 0.0f) return 0.0f;
  const float cycle = static_cast<float>(clip) / rate + std::max(0.0f, reloadSeconds);
  return cycle > 0.0f ? damage * static_cast<float>(clip) / cycle : 0.0f;
}

// A group's health and barrier damage a second at the stage, grown as the enemy controller grows
// a class's health and damage.
std::pair<float, float> GroupOf(const std::vector<EnemyClass>& group, const EnemyDataManager& enemies, int stage) {
  const float s = static_cast<float>(stage - 1);
  float health = 0.0f;
  float dps = 0.0f;
  for (EnemyClass enemyClass : group) {
    auto it = enemies.enemiesData.find(enemyClass);
    if (it == enemies.enemiesData.end()) continue;
    const EnemyData& e = it->second;
    health += e.hp + e.hp * s / 75.0f;
    dps += (e.damage + e.damage * s / 150.0f) * e.attackSpeed;
  }
  return {health, dps};
}

// The earlier measure, kept for comparison.
void ModelMargins(CampaignPower& power) {
  const float offence = power.playerDps / (CampaignPower::kWaste * power.waveHealth / CampaignPower::kWalkSeconds);
  const float defence = power.waveDps > 0.0f ? power.barrierHealth / power.waveDps / CampaignPower::kHoldSeconds
                                             : offence;
  power.modelRatio = std::sqrt(std::max(0.0f, offence * defence));
}

}  // namespace

void CampaignPower::AddBossWave(float bossHealth, float bossDps) {
  const SpawnManager* spawner = SpawnManager::TryInstance();
  const EnemyDataManager* enemies = EnemyDataManager::TryInstance();
  const UniverseManager* universe = UniverseManager::TryInstance();
  if (spawner == nullptr || enemies == nullptr || universe == nullptr || bossHealth <= 0.0f) return;
  const auto [escortHealth, escortDps] = GroupOf(spawner->plan().bossEnemies, *enemies, universe->currentStage);
  bossWaveHealth = bossHealth + escortHealth;
  bossWaveDps = bossDps + escortDps;
  const float fireSeconds = playerDps > 0.0f ? kWaste * bossWaveHealth / playerDps : 0.0f;
  const float holdSeconds = bossWaveDps > 0.0f ? barrierHealth / bossWaveDps : 0.0f;
  bossMargin = fireSeconds > 0.0f ? holdSeconds / fireSeconds : 0.0f;
}

void CampaignPower::Settle(const CampaignMeter& meter) {
  deliveredDps = meter.waves().Dps();
  bossDeliveredDps = meter.bosses().Dps();
  arrivalSeconds = meter.ArrivalSeconds();
  bossBarrierDps = meter.bosses().BarrierDps();
  // The waves come spread over their schedule, and a player who falls behind has the barrier's
  // stand against the largest wave on top: those seconds against the seconds of fire the stage's
  // whole health needs at the rate the player delivered. The waves' damage is modelled (each enemy's
  // shot at its rate): most waves die before they reach the barrier, so measuring it would read
  // nothing.
  if (deliveredDps > 0.0f && stageHealth > 0.0f) {
    const float fireSeconds = stageHealth / deliveredDps;
    offence = scheduleSeconds / fireSeconds;
    defence = waveDps > 0.0f ? barrierHealth / waveDps / fireSeconds : 0.0f;
    waveRatio = offence + defence;
  }
  ratio = waveRatio;
  // The bosses' damage is measured: they fire from range in volleys, leaps and dodges that a shot
  // times a rate overstates three- to fourfold, and they always get to attack for a while.
  if (bossWaveHealth > 0.0f) {
    if (bossBarrierDps <= 0.0f) {
      bossRatio = kUntouchedBossRatio;
    } else {
      const float fireSeconds = bossDeliveredDps > 0.0f ? bossWaveHealth / bossDeliveredDps : 0.0f;
      bossRatio = fireSeconds > 0.0f ? barrierHealth / bossBarrierDps / fireSeconds : 0.0f;
    }
    ratio = std::min(ratio, bossRatio);
  }
}

std::optional<CampaignPower> CampaignPower::Measure() {
  const UniverseManager* universe = UniverseManager::TryInstance();
  const SpawnManager* spawner = SpawnManager::TryInstance();
  const EnemyDataManager* enemies = EnemyDataManager::TryInstance();
  const GameData* data = GameData::TryInstance();
  if (universe == nullptr || spawner == nullptr || enemies == nullptr || data == nullptr || !data->isLoaded())
    return std::nullopt;
  if (universe->maxFenceHP <= 0.0f || spawner->plan().enemiesInWaves.empty()) return std::nullopt;

  const GameObjectsData& objects = data->gameObjects();
  const int stage = universe->currentStage;
  const float jack = objects.Player().CriticalDamage();

  const GunGameData& gun = objects.Gun();
  float weapon = Sustained(gun.Damage() * CriticalFactor(gun.CriticalDamageChance(), jack), gun.ClipSize(),
                           kGunTapsPerSecond, gun.ReloadTime());
  const RifleGameData& rifle = objects.Rifle();
  if (stage >= rifle.availableFromStage) {
    weapon = std::max(weapon, Sustained(rifle.Damage() * CriticalFactor(rifle.CriticalDamageChance(), jack),
                                        rifle.ClipSize(), rifle.FireRate(), rifle.ReloadTime()));
  }
  const RocketLauncherGameData& rocket = objects.RocketLauncher();
  if (stage >= rocket.availableFromStage) {
    weapon = std::max(weapon, Sustained(rocket.Damage() * CriticalFactor(rocket.CriticalDamageChance(), jack),
                                        rocket.ClipSize(), rocket.FireRate(), rocket.ReloadTime()));
  }
  float drone = 0.0f;
  const SupportingGunsGameData& guns = objects.SupportingGuns();
  if (stage >= guns.availableFromStage) {
    drone = guns.Damage() * std::min(guns.FireRate(), guns.MaxAmmoCapacity() / kStageSeconds);
  }

  CampaignPower power;
  power.playerDps = weapon + drone;
  power.barrierHealth = universe->maxFenceHP;
  const SpawnManager::Plan& plan = spawner->plan();
  power.scheduleSeconds = static_cast<float>(plan.waveCount) * plan.waveInterval;
  for (const std::vector<EnemyClass>& wave : plan.enemiesInWaves) {
    const auto [health, dps] = GroupOf(wave, *enemies, stage);
    power.stageHealth += health;
    if (health > power.waveHealth) {
      power.waveHealth = health;
      power.waveDps = dps;
    }
  }
  if (power.waveHealth <= 0.0f) return std::nullopt;
  ModelMargins(power);
  return power;
}

}  // namespace vexa::app
