/*
 * Gives bosses their strength for the stage and runs them through damage, freezing and death.
 * Start resolves the links before StartBoss scales the numbers, since the scaling reads the stage
 * from universe_. GetDamage hands a death to UniverseManager, while DeathSequenceOf plays it out
 * over time and takes the boss off bossObjects near its end.
 */
#include "battle/enemies/boss_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/boss_base_sound_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "host/box_collider.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"

namespace vexa {

void BossController::Awake() {
  animator_ = gameObject().GetComponentInChildren<host::Animator>(true);
  collider_ = gameObject().GetComponent<host::BoxCollider>();
  sound_ = gameObject().GetComponent<BossBaseSoundController>();
}

void BossController::Start() {
  ResolveLinks();
  StartBoss();
}

void BossController::StartBoss() {
  host::LogInfo("BossStart");
  arrivedAt_ = host::Engine::Current().time().time();
  const int stage = universe_->currentStage;
  const double s = static_cast<double>(stage);
  // The growth is added to the present values, so StartBoss must run once per boss. At stage 50,
  // 100 coins gain 100 * 50 / 250 = 20; the casts drop fractions.
  experience += static_cast<int>(static_cast<double>(experience) * s / 300.0);
  coins += static_cast<int>(static_cast<double>(coins) * s / 250.0);
  maxHp += maxHp * static_cast<float>(stage) / 120.0f;
  damage += damage * static_cast<float>(stage) / 150.0f;
  // The second boss stage of every fifteen is the harder one (20, 25, 50, 55, ...).
  if ((stage / 15) % 2 == 1 && stage % 15 != 0) {
    maxHp *= 1.3f;
    damage *= 1.1f;
  }
  // Set after the scaling, so the boss starts with full health.
  hp = maxHp;
  KeepBandInView();
}

float BossController::DrawRandomGrowth(float minShare, float maxShare) {
  minPercent = minShare;
  maxPercent = maxShare;
  // One draw serves all three values: a share of 0.25 turns a speed of 4 into 5.
  const float share = UniverseManager::Instance().rng().Range(minPercent, maxPercent);
  const float grow = 1.0f + share;
  speedEnemy *= grow;
  attackRange *= grow;
  attackSpeed *= grow;
  return share;
}

void BossController::KeepBandInView() {
  // The battle camera shows the band from edge to edge and no further (a little less near the barrier,
  // where the view is narrower): a boss keeps its whole body inside it, so its band loses half the
  // boss's breadth and a margin at either edge of the field.
  constexpr float kMargin = 0.6f;
  const float half = (collider_ ? 0.5f * collider_->size.x * transform().lossyScale().x : 0.0f) + kMargin;
  const float low = -SpawnManager::kBandHalfWidth + half;
  const float high = SpawnManager::kBandHalfWidth - half;
  minZ = std::max(minZ, low);
  maxZ = std::min(maxZ, high);
  // A boss too broad for its band gets crossed limits, such as 1.5 and 0.5; both become their
  // middle, 1.0, because clamp needs minZ not above maxZ.
  if (minZ > maxZ) minZ = maxZ = 0.5f * (minZ + maxZ);
  const host::Vec3 p = transform().position();
  if (p.z < minZ || p.z > maxZ) transform().SetPosition({p.x, p.y, std::clamp(p.z, minZ, maxZ)});
}

bool BossController::BattleHeld() const {
  return flow_->currentState == LevelPlayState::noupdate || flow_->currentState == LevelPlayState::gameover;
}

float BossController::FenceX() const {
  const UniverseManager* universe = &*universe_;
  return universe->fence ? universe->fence->transform().position().x : universe->transform().position().x;
}

float BossController::DamageDownFactor() {
  // A perk value of 0.2 leaves 0.8 of the damage.
  return 1.0f - GameData::Instance().PerkValue(ProfilePerkKeys::EnemyDamageDownPerkKey);
}

CameraController* BossController::MainCameraController() const { return universe_->mainCameraController.get(); }

void BossController::PlayEffect(const host::Ref<host::GameObject>& effect) {
  if (!effect) return;
  if (auto* particles = effect->GetComponentInChildren<host::ParticleEffect>(true)) particles->Play();
}

void BossController::StopEffect(const host::Ref<host::GameObject>& effect) {
  if (!effect) return;
  if (auto* particles = effect->GetComponentInChildren<host::ParticleEffect>(true)) particles->Stop();
}

std::vector<host::SkinnedMeshRenderer*> BossController::SkinnedMeshes() const {
  return gameObject().GetComponentsInChildren<host::SkinnedMeshRenderer>(true);
}

void BossController::GetDamage(float amount) {
  // Later hits in the same frame or during the death sequence stop here, so BossDeath is called
  // once.
  if (hp <= 0.0f || deathBooked_) return;
  DamageFX();
  hp -= amount;
  UpdateHPBar();
  if (hp > 0.0f) return;
  deathBooked_ = true;
  diedAt_ = host::Engine::Current().time().time();
  // A boss killed while frozen dies animated: its freeze ends here and wakes nothing later.
  CancelFreeze();
  isFrozen = false;
  if (animator_) animator_->SetEnabled(true);
  universe_->BossDeath(*this);
  currentMode = CharacterMode::death;
}

void BossController::DamageFX() { FlashMeshes(SkinnedMeshes()); }

void BossController::FlashMeshes(const std::vector<host::SkinnedMeshRenderer*>& meshes) {
  // The meshes are held by reference because one may be destroyed in the 0.1 seconds before the
  // colour is reset.
  std::vector<host::Ref<host::SkinnedMeshRenderer>> refs;
  for (host::SkinnedMeshRenderer* mesh : meshes) {
    mesh->SetColorOnAll(kLuminanceColor, {0.5f, 0.5f, 0.5f});
    refs.emplace_back(mesh);
  }
  // The pending reset of an earlier flash would otherwise cut this one short.
  flashTween_.Kill();
  flashTween_ = host::Engine::Current().tweens().DelayedCall(0.1f, [refs] {
    for (const auto& mesh : refs) {
      if (mesh) mesh->SetColorOnAll(kLuminanceColor, host::Color::black());
    }
  });
  flashTween_.SetLink(*this);
}

void BossController::FireProjectile() {
  PlayEffect(bossShot);
  // The damage lands now, without waiting for the impact effect below.
  universe_->DealDamage(damage * DamageDownFactor(), transform().position());
  if (animator_) animator_->SetTrigger(attackTriggerAnimHash);
  if (fenceShotObject) {
    // The impact shows on the barrier's line, level with the muzzle along z.
    const float z = bossShot ? bossShot->transform().position().z : transform().position().z;
    fenceShotObject->transform().SetPosition({FenceX(), 1.9f, z});
    PlayEffect(fenceShotObject);
  }
}

bool BossController::GlidePushBack(float dt) {
  pushTimeout += dt;
  // The glide takes a third of a second: from x 10 with pushBackX 3, half of it puts the boss at
  // 8.5.
  const float t = std::min(1.0f, 3.0f * pushTimeout);
  host::Vec3 p = transform().position();
  p.x = startPos.x + (startPos.x - pushBackX - startPos.x) * t;
  transform().SetPosition(p);
  // The small tolerance keeps rounding in the summed dt from costing another frame.
  if (pushTimeout + 1e-6f < 1.0f / 3.0f) return false;
  pushTimeout = 0.0f;
  pushBackX = 0.0f;
  return true;
}

void BossController::OnFreezeStart() {
  if (animator_) animator_->SetEnabled(false);
  FreezeBoss();
}

void BossController::OnUnfreeze() {
  if (animator_) animator_->SetEnabled(true);
}

host::Routine BossController::BossDeathSequence() { return DeathSequenceOf(host::Ref<BossController>(*this)); }

host::Routine BossController::DissolveSequence(float length) { return DissolveOf(host::Ref<BossController>(*this), length); }

// The routine holds a reference instead of using this, since the boss may be destroyed during a
// wait; hence the check after each one.
host::Routine BossController::DeathSequenceOf(host::Ref<BossController> boss) {
  boss->speedEnemy = 0.0f;
  if (boss->statusBar) boss->statusBar->SetActive(false);
  if (boss->shadow) boss->shadow->SetActive(false);
  PlayEffect(boss->bossExplosionEffect);
  co_await host::Wait(0.6f);
  if (!boss) co_return;

  if (boss->sound_ && boss->BossName() != "Resurrector") boss->sound_->Destruct();
  CameraController* camera = boss->MainCameraController();
  constexpr int kShakeInOut = CameraController::ShakeTransitionIn | CameraController::ShakeTransitionOut;
  if (camera != nullptr) camera->Shake(0.2f, 0.6f, kShakeInOut);
  float length = 0.0f;
  if (host::Animator* animator = boss->animator()) {
    animator->SetTrigger(destructionTriggerAnimHash);
    length = animator->GetCurrentStateLength(0);
  }
  if (camera != nullptr) camera->Shake(0.2f, 0.6f, kShakeInOut);
  co_await host::Wait(length * 0.5f);
  if (!boss) co_return;

  // The dissolve runs beside this routine, which goes on waiting. With a length of 2 the boss
  // leaves bossObjects about 0.6 + 1 + 2 = 3.6 seconds after the start.
  if (boss->gameObject().activeInHierarchy()) boss->StartRoutine(boss->DissolveSequence(length));
  co_await host::Wait(length * 0.5f + 1.0f);
  if (!boss) co_return;

  // Only now can the stage be won.
  std::erase_if(boss->universe_->bossObjects,
                [&](const host::Ref<host::GameObject>& r) { return !r || r.get() == &boss->gameObject(); });
  if (boss->collider_) boss->collider_->SetEnabled(false);
  boss->leftField_ = true;
}

host::Routine BossController::DissolveOf(host::Ref<BossController> boss, float length) {
  // A length of 2 gives 100 steps of 0.06 seconds, so the fade lasts about 6 seconds, with levels
  // from 0 to 0.99. A length of 0 gives no steps and hides the boss at once.
  const int steps = static_cast<int>(std::nearbyint(length / 0.02f));
  for (int i = 0; i < steps; ++i) {
    if (!boss) co_return;
    const float level = static_cast<float>(i) / static_cast<float>(steps);
    for (host::SkinnedMeshRenderer* mesh : boss->SkinnedMeshes()) mesh->SetFloatOnAll(Level, level);
    co_await host::Wait(0.06f);
  }
  if (boss) boss->gameObject().SetActive(false);
}

}  // namespace vexa
