// The frame cost of the Level scene with 60 enemies of every class on the field (walking, striking
// the barrier, shooting), reported as a share of the 16.7 ms frame budget of a 60 Hz display. The
// battle must simulate far faster than real time headless: the goal is under 1 %.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_scene_type.h"
#include "host/test_host.h"
#include "profile/profile_manager.h"
#include "scenes/game_scenes.h"

namespace vexa {
namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kEnemies = 60;

// Boots straight into a playing stage with every class open, the barrier held up and the spawner
// stopped, then fills the field with 60 enemies.
std::unique_ptr<host::TestHost> BootBattle() {
  host::TestHostOptions options;
  options.echoLog = false;
  auto host = std::make_unique<host::TestHost>(options);
  host->log().SetEnabled(false);
  scenes::GameOptions game;
  game.network.emplace();
  game.network->baseURL = "http://127.0.0.1:9";
  game.skipSplash = true;
  game.skipMenu = true;
  game.stage = 100;
  scenes::RegisterGameScenes(*host, game);
  host->scenes().LoadScene(kSplashSceneIndex);
  for (int i = 0; i < 1200; ++i) {
    host->Frames(1);
    LevelPlayManager* flow = LevelPlayManager::TryInstance();
    if (flow != nullptr && flow->currentState == LevelPlayState::playing) break;
  }
  ProfileManager::Instance().godMode = true;
  SpawnManager& spawner = SpawnManager::Instance();
  UniverseManager& universe = UniverseManager::Instance();
  spawner.currentState = SpawnState::spawningComplete;
  // Clear what the first wave brought, then place the field's own mix.
  for (const auto& ref : std::vector(universe.enemiesObject)) {
    if (ref) universe.DamageEnemy(*ref, 1e9f, PlayerDamageType::weapon);
  }
  host->Frames(2);
  for (int i = 0; i < kEnemies; ++i) spawner.GenerateEnemy(static_cast<EnemyClass>(i % 12));
  // Let them start and spread out: some walk, some strike, some shoot.
  host->Frames(60 * 12);
  return host;
}

void BM_LevelFrameWith60Enemies(benchmark::State& state) {
  auto host = BootBattle();
  const size_t onField = UniverseManager::Instance().enemiesObject.size();
  for (auto _ : state) host->Step(host::TestHost::kFrame);
  state.counters["enemies"] = static_cast<double>(onField);
  // Seconds per frame over the budget, in percent: the counter divides the time by iterations x value.
  state.counters["budget_share_percent"] = benchmark::Counter(
      kFrameBudgetSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFrameWith60Enemies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vexa
