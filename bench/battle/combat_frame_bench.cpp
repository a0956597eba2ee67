// The frame cost of a battle with the hero's side fighting: 60 enemies on the field, the hero firing
// the rifle at the front one through the scripted player's finger, the drone shooting and the shock
// guns zapping the barrier's attackers. Reported as a share of the 16.7 ms frame budget of a 60 Hz
// display; the goal is under 1 %.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "autoplay/auto_player.h"
#include "battle/combat/drone_controller.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/shock_guns_manager.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_scene_type.h"
#include "host/test_host.h"
#include "hud/game_tutotial_manager.h"
#include "profile/profile_manager.h"
#include "scenes/game_scenes.h"

namespace vexa {
namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kEnemies = 60;

struct Battle {
  std::unique_ptr<host::TestHost> host;
  std::unique_ptr<AutoPlayer> player;
};

// Boots a playing stage where the drone and the shock guns are open, fills the field with 60 enemies
// that do not die (so the field stays full), and lets the scripted player hold the rifle on them (its
// abilities stay unused: a ram takes half of any health and would empty the field).
Battle BootBattle() {
  host::TestHostOptions options;
  options.echoLog = false;
  Battle battle{std::make_unique<host::TestHost>(options), nullptr};
  host::TestHost& host = *battle.host;
  host.log().SetEnabled(false);
  scenes::GameOptions game;
  game.network.emplace();
  game.network->baseURL = "http://127.0.0.1:9";
  game.skipSplash = true;
  game.skipMenu = true;
  game.stage = 100;
  scenes::RegisterGameScenes(host, game);
  host.scenes().LoadScene(kSplashSceneIndex);
  battle.player = std::make_unique<AutoPlayer>(host, AutoPlayerOptions{.skill = 0.9f, .seed = 5, .abilities = false});
  for (int i = 0; i < 1200; ++i) {
    host.Frames(1);
    if (GameTutotialManager* tutorials = GameTutotialManager::TryInstance()) tutorials->skipTutorials = true;
    LevelPlayManager* flow = LevelPlayManager::TryInstance();
    if (flow != nullptr && flow->currentState == LevelPlayState::playing) break;
  }
  ProfileManager::Instance().godMode = true;
  SpawnManager& spawner = SpawnManager::Instance();
  UniverseManager& universe = UniverseManager::Instance();
  // The field's own mix replaces the first wave; the spawner stops only once they stand, since an
  // empty field after the last wave would end the stage.
  for (const auto& ref : std::vector(universe.enemiesObject)) {
    if (ref) universe.DamageEnemy(*ref, 1e9f, PlayerDamageType::weapon);
  }
  for (int i = 0; i < kEnemies; ++i) spawner.GenerateEnemy(static_cast<EnemyClass>(i % 12));
  spawner.currentState = SpawnState::spawningComplete;
  host.Frames(1);
  for (const auto& ref : universe.enemiesObject) {
    if (auto* enemy = ref ? ref->GetComponent<EnemyController>() : nullptr) enemy->hp = enemy->maxHp = 1e12f;
  }
  PlayerController::Instance().SwitchWeapon(WeaponClass::rifle);
  // An endless stock: the rifle keeps firing and reloading for as long as the measurement runs.
  PlayerController::Instance().currentWeapon->remainingAmmoStock = -1;
  if (universe.drone) {
    if (auto* drone = universe.drone->GetComponent<DroneController>()) drone->ammoCapacity = 1 << 30;
  }
  if (universe.fence) {
    if (auto* guns = universe.fence->GetComponent<ShockGunsManager>()) guns->energyRequirements = 0.0f;
  }
  host.Frames(60 * 12);
  return battle;
}

void BM_CombatFrameWith60Enemies(benchmark::State& state) {
  Battle battle = BootBattle();
  UniverseManager& universe = UniverseManager::Instance();
  const int shotsBefore = universe.statsRifleBulletsShot;
  int frames = 0;
  for (auto _ : state) {
    battle.host->Step(host::TestHost::kFrame);
    frames += 1;
  }
  state.counters["enemies"] = static_cast<double>(universe.enemiesObject.size());
  state.counters["playing"] = LevelPlayManager::Instance().currentState == LevelPlayState::playing ? 1.0 : 0.0;
  state.counters["rifle_shots_per_frame"] =
      frames > 0 ? static_cast<double>(universe.statsRifleBulletsShot - shotsBefore) / frames : 0.0;
  state.counters["budget_share_percent"] = benchmark::Counter(
      kFrameBudgetSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CombatFrameWith60Enemies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vexa
