/*
 * Spends barrier energy on automatic zaps. Start turns the barrier record into damage, rate and
 * cost, and Update works through its gates in order: level state, attackers and energy, then the
 * timer. Past them it damages one target, aims the guns, takes the energy and raises
 * EnergyChanged.
 */
#include "battle/combat/shock_guns_manager.h"

#include <algorithm>

#include "audio/shock_guns_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

void ShockGunsManager::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  const BarrierGameData& barrier = GameData::Instance().gameObjects().Barrier();
  damage = barrier.ShockGunsDamage();
  attackSpeed = barrier.ShockGunsAttackSpeed();
  // The first zap comes at once.
  currentTimeout_ = FireInterval();
  // A record value of 0.75 makes a zap cost (1 - 0.75) * 100 = 25 energy.
  energyRequirements = (1.0f - barrier.ShockGunsEnergyRequirements()) * 100.0f;
}

void ShockGunsManager::Update() {
  LevelPlayManager* flow = &*flow_;
  UniverseManager* universe = &*universe_;
  if (flow->currentState == LevelPlayState::noupdate) return;
  if (flow->listOfEnemiesAttackingFence.empty() || universe->energy < energyRequirements) return;
  host::Engine& engine = host::Engine::Current();
  // The timer gains real time only while there are attackers and enough energy; otherwise it keeps
  // its value.
  currentTimeout_ += engine.time().unscaledDeltaTime();
  if (currentTimeout_ < FireInterval()) return;

  std::vector<host::GameObject*> attackers;
  for (const auto& ref : flow->listOfEnemiesAttackingFence) {
    if (ref) attackers.push_back(ref.get());
  }
  // Leaving the timer alone here keeps the zap ready for the next frame.
  if (attackers.empty()) return;
  // Equal health keeps the list order, and an object without an EnemyObjectController counts as 0
  // and sorts first.
  auto health = [](const host::GameObject* o) {
    const auto* enemy = o->GetComponent<EnemyObjectController>();
    return enemy ? enemy->hp : 0.0f;
  };
  std::stable_sort(attackers.begin(), attackers.end(),
                   [&](const host::GameObject* a, const host::GameObject* b) { return health(a) < health(b); });
  host::GameObject& target = *attackers.front();
  const host::Vec3 at = target.transform().position();
  if (SoundManager* sound = SoundManager::TryInstance()) sound->shockGunsSoundController().ShockGunsAttack();
  universe->DamageEnemy(target, damage, PlayerDamageType::shockGun);
  zaps_ += 1;
  for (const auto& ref : shockGuns) {
    host::GameObject* gun = ref.get();
    if (gun == nullptr) continue;
    host::Transform& t = gun->transform();
    const host::Vec3 towards = at - t.position();
    if (towards.sqrMagnitude() > 0.0f) {
      const host::Vec3 aim = host::Vec3::RotateTowards(t.forward(), towards, 100.0f * engine.time().deltaTime(), 0.0f);
      if (aim.sqrMagnitude() > 0.0f) t.SetRotation(host::Quaternion::LookRotation(aim));
    }
    if (auto* effect = gun->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
  }
  // The cost is taken once per zap, however many guns there are.
  universe->energy -= energyRequirements;
  currentTimeout_ = 0.0f;
  RaiseBattleEvent(EnergyChanged{});
}

}  // namespace vexa
