/*
 * Reads the state of the stage from the battle singletons and the engine's world and puts it into
 * one JSON object. Each singleton may be absent, for instance before the stage has loaded, and its
 * values then fall back to zero or "none", so a report can be made at any moment before the engine
 * shuts down. The headless loop polls StageEnded to know when to stop, and RunGame then writes and
 * prints the line.
 */
#include "app/level_report.h"

#include <nlohmann/json.hpp>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/enemies/boss_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/enum_names.h"
#include "host/engine.h"
#include "host/files.h"
#include "profile/profile_manager.h"

namespace vexa::app {

// False while no UniverseManager exists, so it can be polled from the first frame on.
bool StageEnded() {
  const UniverseManager* universe = UniverseManager::TryInstance();
  return universe != nullptr && universe->isGameOver();
}

std::string LevelReportLine(host::Engine& engine) {
  // The ordered variant writes keys in the order they are added below; the plain json type would
  // sort them by name.
  nlohmann::ordered_json line;
  const UniverseManager* universe = UniverseManager::TryInstance();
  const LevelPlayManager* flow = LevelPlayManager::TryInstance();
  const SpawnManager* spawner = SpawnManager::TryInstance();
  const ProfileManager* profiles = ProfileManager::TryInstance();
  int stage = profiles != nullptr ? profiles->Profile().playerStage : 0;
  // A stage in play takes precedence over the number stored in the profile.
  if (universe != nullptr) stage = universe->currentStage;
  // The flow's result is read only once the game is over; a run cut short by its frame limit
  // reports "none".
  const LevelResult result = universe != nullptr && universe->isGameOver() && flow != nullptr ? flow->levelResult
                                                                                             : LevelResult::none;
  line["stage"] = stage;
  line["result"] = std::string(EnumName(result));
  line["frames"] = engine.time().frameCount();
  line["gameSeconds"] = engine.time().time();
  line["enemiesSpawned"] = spawner != nullptr ? spawner->spawnedEnemies() : 0;
  line["enemiesKilled"] = universe != nullptr ? universe->statsTotalEnemiesKills : 0;
  line["barrierHealth"] = universe != nullptr ? universe->fenceHP : 0.0f;
  line["barrierHealthMax"] = universe != nullptr ? universe->maxFenceHP : 0.0f;
  line["experience"] = universe != nullptr ? universe->levelExperience + universe->bonusExperience : 0;
  line["tokens"] = universe != nullptr ? universe->levelCoins + universe->bonusCoins : 0;
  // Unlike experience and tokens, which are running totals, batteries are reported as 0 until the
  // stage is over.
  line["batteries"] = universe != nullptr && universe->isGameOver() ? universe->levelBatteries : 0;
  // The bosses that came on the field: their kind, health and how long each fight lasted.
  nlohmann::ordered_json bosses = nlohmann::ordered_json::array();
  for (const BossController* boss : engine.world().ComponentsOf<BossController>()) {
    // A negative arrival time marks a boss that has not come on the field.
    if (boss->arrivedAt() < 0.0) continue;
    nlohmann::ordered_json entry;
    entry["name"] = std::string(boss->BossName());
    entry["maxHp"] = boss->maxHp;
    // The killing hit can take health below zero; -35 is reported as 0.
    entry["hp"] = boss->hp > 0.0f ? boss->hp : 0.0f;
    entry["killed"] = boss->deathBooked();
    // For a boss still alive the fight is measured up to now. One that arrived at 40.0 and died at
    // 95.5 gives 55.5 seconds.
    const double end = boss->deathBooked() ? boss->diedAt() : engine.time().time();
    entry["fightSeconds"] = end - boss->arrivedAt();
    bosses.push_back(entry);
  }
  line["bosses"] = bosses;
  // The hero's fight: shots fired by the three weapons, shots that met an enemy, the reloads by
  // outcome and the abilities released.
  const PlayerController* hero = PlayerController::TryInstance();
  const AbilitiesManager* abilities = AbilitiesManager::TryInstance();
  line["shots"] = universe != nullptr
                      ? universe->statsGunBulletsShot + universe->statsRifleBulletsShot + universe->statsRocketMissilesShot
                      : 0;
  line["hits"] = hero != nullptr ? hero->shotsHit : 0;
  line["hotReloads"] = hero != nullptr ? hero->hotReloads : 0;
  line["failedReloads"] = hero != nullptr ? hero->failedReloads : 0;
  line["completedReloads"] = hero != nullptr ? hero->completedReloads : 0;
  line["abilitiesUsed"] = abilities != nullptr ? abilities->abilitiesUsed : 0;
  // dump() without an indent puts the whole object on one line.
  return line.dump();
}

bool WriteLevelReport(const std::filesystem::path& file, host::Engine& engine, std::string* error) {
  return host::WriteFileAtomic(file, LevelReportLine(engine) + "\n", error);
}

}  // namespace vexa::app
