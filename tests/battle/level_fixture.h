// Boots the real game headless straight into the Level scene (no title sequence, no menu) on a fresh
// profile, with the backend pointed at a closed loopback port so nothing leaves the machine.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_scene_type.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/test_host.h"
#include "hud/dialog_panel.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "profile/profile_manager.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"
#include "services/analytics.h"
#include "services/analytics_sink.h"
#include "tests/services/recording_analytics_sink.h"

namespace vexa {

using testing::RecordedEvent;

class LevelSceneTest : public ::testing::Test {
 protected:
  // Boots and runs until the stage is playing. `stage` is written to the profile first.
  void Boot(int stage = 1, bool untilPlaying = true) {
    scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(true, true, stage));
    ASSERT_TRUE(host_.scenes().LoadScene(kSplashSceneIndex));
    host_.Frames(1);
    Analytics::Instance().SetSink(std::make_unique<testing::RecordingAnalyticsSink>(events_));
    ASSERT_TRUE(RunUntil([] { return UniverseManager::TryInstance() != nullptr; }, 600)) << "no Level scene";
    // The battle tests are not about the tutorials: switched off, they never hold the battle.
    GameTutotialManager::Instance().skipTutorials = true;
    if (untilPlaying) {
      ASSERT_TRUE(RunUntil([] { return Flow().currentState == LevelPlayState::playing; }, 600)) << "never playing";
    }
  }

  // Steps frames until `done`, skipping an opening dialogue with its button as a player would.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      HUDManager* hud = HUDManager::TryInstance();
      DialogPanel* dialog = hud ? hud->dialogPanel.get() : nullptr;
      if (dialog && dialog->IsShown() && !dialog->closing() && dialog->skipButton) {
        host_.TapWidget(*dialog->skipButton);
        continue;
      }
      host_.Frames(1);
    }
    return done();
  }

  static UniverseManager& Universe() { return UniverseManager::Instance(); }
  static LevelPlayManager& Flow() { return LevelPlayManager::Instance(); }
  static SpawnManager& Spawner() { return SpawnManager::Instance(); }
  static Profile& PlayerProfile() { return ProfileManager::Instance().Profile(); }

  // Every living enemy on the field.
  static std::vector<EnemyController*> LivingEnemies() {
    std::vector<EnemyController*> out;
    for (const auto& ref : Universe().enemiesObject) {
      if (ref) out.push_back(ref->GetComponent<EnemyController>());
    }
    return out;
  }

  // Kills every living enemy through the universe, as the hero's weapon would.
  static void KillAll() {
    for (EnemyController* enemy : LivingEnemies()) {
      if (enemy->hp > 0.0f) Universe().DamageEnemy(enemy->gameObject(), enemy->hp + 1.0f, PlayerDamageType::weapon);
    }
  }
  // Kills the bosses on the field too (those in the air stay untouched).
  static void KillAllAndBosses() {
    KillAll();
    const std::vector<host::Ref<host::GameObject>> bosses = Universe().bossObjects;
    for (const auto& ref : bosses) {
      auto* boss = ref ? ref->GetComponent<BossController>() : nullptr;
      if (boss != nullptr && boss->hp > 0.0f) Universe().DamageEnemy(*ref, boss->hp + 1.0f, PlayerDamageType::weapon);
    }
  }

  int Count(std::string_view event) const { return testing::CountEvents(events_, event); }
  const RecordedEvent* Last(std::string_view event) const { return testing::LastEvent(events_, event); }

  host::TestHost host_;
  std::vector<RecordedEvent> events_;
};

}  // namespace vexa
