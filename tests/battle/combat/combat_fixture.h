// The real Level scene with the hero's combat pieces: helpers to find what a player sees (an enemy on
// the screen, the reload bar, an ability button) and to reach it through the test host's taps and drags.
#pragma once

#include <optional>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/item_drag_handler.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/weapon_controller.h"
#include "host/box_collider.h"
#include "host/button.h"
#include "host/camera.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "hud/dialog_panel.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "tests/battle/level_fixture.h"

namespace vexa {

class CombatTest : public LevelSceneTest {
 protected:
  // Boots a stage with the tutorials switched off and the opening dialogue skipped by its button.
  void BootStage(int stage) {
    Boot(stage, false);
    GameTutotialManager::Instance().skipTutorials = true;
    ASSERT_TRUE(RunUntil(
        [this] {
          const HUDManager* hud = HUDManager::TryInstance();
          if (hud != nullptr && hud->dialogPanel && hud->dialogPanel->IsShown() && hud->dialogPanel->skipButton &&
              hud->dialogPanel->skipButton->gameObject().activeInHierarchy()) {
            host_.TapWidget(*hud->dialogPanel->skipButton);
          }
          return Flow().currentState == LevelPlayState::playing;
        },
        60 * 60))
        << "never playing";
  }

  static PlayerController& Hero() { return PlayerController::Instance(); }
  static WeaponController& Weapon() { return *Hero().currentWeapon; }
  static ReloadButtonController& Bar() { return *ReloadButtonController::Current(); }

  static bool Visible(host::Vec3 world) {
    host::Camera* camera = host::Camera::main();
    const host::Vec3 p = camera->WorldToScreenPoint(world);
    return p.z > 0 && p.x > 0 && p.y > 0 && p.x < camera->pixelWidth() && p.y < camera->pixelHeight();
  }
  static host::Vec3 Centre(const EnemyController& enemy) {
    return enemy.gameObject().GetComponent<host::BoxCollider>()->worldCenter();
  }
  // The living enemy nearest the barrier that is on the screen, if any.
  static EnemyController* FrontEnemy(float minX = -1e9f) {
    EnemyController* best = nullptr;
    for (EnemyController* e : LivingEnemies()) {
      if (e->hp <= 0.0f || !Visible(Centre(*e)) || e->transform().position().x < minX) continue;
      if (best == nullptr || e->transform().position().x > best->transform().position().x) best = e;
    }
    return best;
  }
  // The front enemy once one is on the screen (and at least as near as `minX`).
  EnemyController* WaitForEnemy(float minX = -1e9f, int frames = 60 * 60) {
    EnemyController* found = nullptr;
    RunUntil([&] { return (found = FrontEnemy(minX)) != nullptr; }, frames);
    return found;
  }
  // The drag handler of an ability's button.
  static ItemDragHandler* ButtonOf(Ability ability) {
    for (ItemDragHandler* h : host::Engine::Current().world().ComponentsOf<ItemDragHandler>()) {
      if (h->ability == ability) return h;
    }
    return nullptr;
  }
  static host::Vec2 CentreOf(const host::GameObject& widget) {
    return widget.GetComponent<host::RectTransform>()->screenRect().center();
  }
};

}  // namespace vexa
