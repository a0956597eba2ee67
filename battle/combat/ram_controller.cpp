/*
 * Runs a released ram through two timers that start together in StartRam: a short delay before the
 * push and the longer time its body stays visible. Update advances both and calls PushBackEnemies
 * once per release, which computes the lane and applies it first to the enemies and then to the
 * bosses. The lane's width and push distance come from the game data read in Start. Hits go
 * through the universe, which deals the damage.
 */
#include "battle/combat/ram_controller.h"

#include "audio/battering_ram_ability_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "fx/fan_animation.h"
#include "fx/level_lamps_controller.h"
#include "host/box_collider.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

namespace {
// How long the ram's body stays on the field after a release: the length of its sweep.
constexpr float kShownSeconds = 1.0f;
}  // namespace

void RamController::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  const BatteringRamGameData& record = GameData::Instance().gameObjects().BatteringRam();
  energyConsumption = record.EnergyConsumption();
  ramDistance_ = record.RamDistance();
  ramWidth_ = record.AreaWidth();
  // A release made before Start ran has already set these fields, and hiding the body here would
  // cut it short.
  if (!isPushBack_ && shownFor_ <= 0.0f) gameObject().SetActive(false);
}

void RamController::StartRam(host::Vec3 target) {
  if (heatWave) {
    heatWave->transform().SetPosition(target);
    if (auto* effect = heatWave->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
  }
  ramStartPosition_ = target;
  // Only z follows the target; the body keeps its own x and height, as the ram covers a whole
  // lane.
  transform().SetPosition({transform().position().x, transform().position().y, target.z});
  gameObject().SetActive(true);
  if (universe_->mainCameraController) universe_->mainCameraController->Shake(0.1f, 0.3f, 3);
  // The lamps and the fan are scenery: a field built without them plays the same battle.
  if (LevelLampsController* lamps = LevelLampsController::TryInstance()) lamps->HellMode(1.0f);
  if (FanAnimation* fan = FanAnimation::TryInstance()) fan->HellMode(100.0f, 0.5f);
  isPushBack_ = true;
  duration_ = 0.0f;
  // Counts down from here, while duration_ counts up to the push, so a release made while the body
  // is still shown restarts both.
  shownFor_ = kShownSeconds;
  if (SoundManager* sound = SoundManager::TryInstance()) sound->batteringRamAbilitySoundController().Launch();
}

void RamController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate) return;
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  if (isPushBack_) {
    duration_ += dt;
    // The push is handled before the hiding below, so even a single frame of 1.2 s still hits the
    // enemies before the body disappears.
    if (duration_ >= 0.1f) {
      PushBackEnemies();
      isPushBack_ = false;
      duration_ = 0.0f;
    }
  }
  if (shownFor_ > 0.0f) {
    shownFor_ -= dt;
    if (shownFor_ <= 0.0f && !isPushBack_) gameObject().SetActive(false);
  }
}

void RamController::PushBackEnemies() {
  UniverseManager* universe = &*universe_;
  // The lane is centred on the release point: at z = 2 with a width of 4 it runs from 0 to 4.
  const float min = ramStartPosition_.z - ramWidth_ / 2.0f;
  const float max = ramStartPosition_.z + ramWidth_ / 2.0f;
  // Copies: a hit can end a life and change the lists.
  const std::vector<host::Ref<host::GameObject>> enemies = universe->enemiesObject;
  const std::vector<host::Ref<host::GameObject>> bosses = universe->bossObjects;
  PushBack(enemies, min, max);
  PushBack(bosses, min, max);
}

void RamController::PushBack(const std::vector<host::Ref<host::GameObject>>& enemies, float ramMinWidth,
                             float ramMaxWidth) {
  UniverseManager* universe = &*universe_;
  for (const auto& ref : enemies) {
    host::GameObject* object = ref.get();
    if (object == nullptr) continue;
    const auto* collider = object->GetComponent<host::BoxCollider>();
    // Objects without an enabled collider are passed over and receive neither push nor damage.
    if (collider == nullptr || !collider->enabled()) continue;
    const float z = object->transform().position().z;
    const float w = collider->size.x;
    // Overlap test with both edges included. In a lane from 0 to 4, an enemy at z = 4.5 with a
    // size of 1 spans 4 to 5 and is hit; at 4.6 it is missed.
    if (!(ramMaxWidth >= z - w / 2.0f && ramMinWidth <= z + w / 2.0f)) continue;
    float dmg = 0.0f;
    EnemyObjectController* target = nullptr;
    if (auto* enemy = object->GetComponent<EnemyController>()) {
      // Done for ordinary enemies only; a boss is not taken off the attackers here.
      flow_->RemoveAttacker(*object);
      dmg = enemy->maxHp * damageRatio;
      target = enemy;
    } else if (auto* boss = object->GetComponent<BossController>()) {
      // With 200 maximum health a boss loses 50, an ordinary enemy 100. Maximum health counts, not
      // what is left.
      dmg = boss->maxHp * damageRatio * 0.5f;
      target = boss;
    }
    if (target == nullptr) continue;
    if (universe != nullptr) universe->statBatteringRamHits += 1;
    // The push comes before the damage, since the damage may end the enemy's life.
    target->PushedBy(ramDistance_);
    if (universe != nullptr) universe->DamageEnemy(*object, dmg, PlayerDamageType::abilityram);
  }
}

}  // namespace vexa
