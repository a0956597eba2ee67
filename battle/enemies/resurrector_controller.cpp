/*
 * Runs the resurrector as a state machine: it zigzags towards the barrier in legs with a pause
 * between them, and a leg that ends in range opens fire. From then on timeout paces the volley,
 * and attackmove carries the boss sideways to the other edge before the next one. Walking and
 * dodging share sourcePosition_, targetPosition_ and isUp_, so a target must be set before the
 * mode changes to either. A freeze or a knock-back breaks off the attack and leads back to idle.
 */
#include "battle/enemies/resurrector_controller.h"

#include <algorithm>
#include <cmath>

#include "audio/barrier_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/enemies/resurrector_sound_controller.h"
#include "battle/level/universe_manager.h"
#include "host/engine.h"
#include "host/mesh_renderer.h"

namespace vexa {

ResurrectorSoundController* ResurrectorController::resurrectorSound() const {
  return dynamic_cast<ResurrectorSoundController*>(sound());
}

void ResurrectorController::StartBoss() {
  BossController::StartBoss();
  idleTimeout_ = 2.0f;
  minPercent = 0.0f;
  maxPercent = 0.15f;
  host::Random& random = UniverseManager::Instance().rng();
  // With m at 0.1, speed grows to 1.5 times, range to 1.2 times and the stride to 4.4, while the
  // animation runs at 2.6.
  const float m = randomModifier_ = random.Range(minPercent, maxPercent);
  speedEnemy *= 1.0f + 5.0f * m;
  attackRange *= 1.0f + 2.0f * m;
  attackSpeed *= 1.0f + m;
  hitCount = random.Range(4, 6);
  targetX_ = 4.0f * (1.0f + m);
  const host::Vec3 p = transform().position();
  // SetWalkTarget takes the current position as the start of the leg, so the move to the edge has
  // to come first.
  transform().SetPosition({p.x, p.y, minZ});
  SetWalkTarget();
  if (statusBar) statusBar->SetActive(false);
  projectilesShot_ = 0;
  // The timer starts full, so the first wait after a shot is over at once and the second shot
  // follows without the usual delay.
  damageTimeout = currentDamageTimeout_ = AttackInterval();
  currentIdleTimeout_ = 0.0f;
  currentMode = CharacterMode::walking;
  if (BossBaseSoundController* s = sound()) s->Walk();
  if (host::Animator* anim = animator()) {
    anim->SetTrigger(walkTriggerAnimHash);
    anim->SetSpeed(2.0f * (1.0f + 3.0f * m));
  }
}

bool ResurrectorController::InRange() const { return attackRange >= std::fabs(FenceX() - transform().position().x); }

// Each call swaps the edge for the next one. With a stride of 4.4 and the limit before the barrier
// at -2, a leg from -10 ends at -5.6, one from -5.6 stops at -2, and one from -1 keeps its x.
void ResurrectorController::SetWalkTarget() {
  moveDurataion_ = 0.0f;
  targetZ_ = isUp_ ? maxZ : minZ;
  isUp_ = !isUp_;
  sourcePosition_ = transform().position();
  // Each leg strides towards the barrier, but never into it.
  const float x = std::min(sourcePosition_.x + targetX_, std::max(sourcePosition_.x, FenceX() - kBarrierClearance));
  targetPosition_ = {x, sourcePosition_.y, targetZ_};
}

void ResurrectorController::SetIdleState() {
  currentIdleTimeout_ = 0.0f;
  if (BossBaseSoundController* s = sound()) s->Idle();
  currentMode = CharacterMode::idle;
  if (host::Animator* anim = animator()) anim->SetTrigger(idleTriggerAnimHash);
}

// Progress is the share of the leg covered, so speedEnemy means legs per second: at 0.5 a leg
// takes 2 s whatever its length. The clamp keeps a long frame from overshooting.
void ResurrectorController::MoveTo(float progress) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  transform().SetPosition(sourcePosition_ + (targetPosition_ - sourcePosition_) * t);
}

void ResurrectorController::Fire() {
  ResurrectorFire();
  projectilesShot_ += 1;
  if (BossBaseSoundController* s = sound()) s->Shoot();
  soundManager_->barrierSoundController().EnemyHitBarrier();
  currentMode = CharacterMode::timeout;
}

void ResurrectorController::ResurrectorFire() {
  for (const auto& muzzle : resurrectorShots) PlayEffect(muzzle);
  universe_->DealDamage(damage * DamageDownFactor(), transform().position());
  if (host::Animator* anim = animator()) anim->SetTrigger(attackTriggerAnimHash);
  if (fenceShotObject) {
    float z = transform().position().z;
    // The barrier effect appears midway between the first two muzzles, so z values of 1 and 2 give
    // 1.5; otherwise the boss's own z is used.
    if (resurrectorShots.size() >= 2 && resurrectorShots[0] && resurrectorShots[1]) {
      z = 0.5f * (resurrectorShots[0]->transform().position().z + resurrectorShots[1]->transform().position().z);
    }
    fenceShotObject->transform().SetPosition({FenceX(), 1.0f, z});
    PlayEffect(fenceShotObject);
  }
}

void ResurrectorController::Update() {
  if (BattleHeld() || currentMode == CharacterMode::death) return;
  const float dt = host::Engine::Current().time().deltaTime();
  host::Animator* anim = animator();

  switch (currentMode) {
    case CharacterMode::pushBack:
      if (!GlidePushBack(dt)) break;
      SetWalkTarget();
      currentMode = CharacterMode::idle;
      if (!isFrozen) StandIdle();
      break;
    case CharacterMode::idle:
      // FreezeBoss leaves the mode at idle, and this check then holds the pause until the freeze
      // ends.
      if (isFrozen) break;
      currentIdleTimeout_ += dt;
      if (!Reached(currentIdleTimeout_, idleTimeout_)) break;
      SetWalkTarget();
      currentMode = CharacterMode::walking;
      if (BossBaseSoundController* s = sound()) s->Walk();
      if (anim != nullptr) anim->SetTrigger(walkTriggerAnimHash);
      currentIdleTimeout_ = 0.0f;
      break;
    case CharacterMode::walking:
      if (isFrozen) break;
      moveDurataion_ += dt * speedEnemy;
      MoveTo(moveDurataion_);
      if (moveDurataion_ + 1e-6f >= 1.0f) {
        moveDurataion_ = 0.0f;
        SetIdleState();
        // Fire comes after SetIdleState because it sets the mode to timeout, which must win over
        // idle.
        if (InRange()) Fire();
      }
      break;
    case CharacterMode::attackmove:
      attackMoveDurataion_ += dt * speedEnemy;
      MoveTo(attackMoveDurataion_);
      if (attackMoveDurataion_ + 1e-6f >= 1.0f) {
        attackMoveDurataion_ = 0.0f;
        Fire();
      }
      break;
    case CharacterMode::timeout:
      currentDamageTimeout_ += dt;
      if (!Reached(currentDamageTimeout_, damageTimeout)) break;
      currentDamageTimeout_ = 0.0f;
      // The shot that ended the walk or the dodge counts too: with hitCount 5, four more are fired
      // here before the next expiry starts a dodge.
      if (projectilesShot_ < hitCount) {
        Fire();
      } else {
        // A sideways dodge to the other edge of the band before the next volley.
        targetZ_ = isUp_ ? maxZ : minZ;
        isUp_ = !isUp_;
        const host::Vec3 own = transform().position();
        targetPosition_ = {own.x, own.y, targetZ_};
        sourcePosition_ = own;
        if (anim != nullptr) anim->SetTrigger(walkTriggerAnimHash);
        currentMode = CharacterMode::attackmove;
        if (ResurrectorSoundController* s = resurrectorSound()) s->AttackMove();
        projectilesShot_ = 0;
      }
      break;
    default:
      break;
  }
}

void ResurrectorController::FreezeBoss() {
  // A dying boss stays in its death.
  if (IsDead()) return;
  StandIdle();
}

// Unlike SetIdleState, this puts the animator straight into the idle state and plays no sound;
// pending triggers are cleared so that none pulls it out again.
void ResurrectorController::StandIdle() {
  if (host::Animator* anim = animator()) {
    anim->ResetTrigger(walkTriggerAnimHash);
    anim->ResetTrigger(attackTriggerAnimHash);
    anim->ResetTrigger(idleTriggerAnimHash);
    anim->Play(idleStateAnimHash);
  }
  moveDurataion_ = 0.0f;
  currentIdleTimeout_ = 0.0f;
  currentMode = CharacterMode::idle;
}

void ResurrectorController::DeathBoss() {
  if (host::Animator* anim = animator()) anim->SetEnabled(true);
  StartRoutine(DeathOf(host::Ref<ResurrectorController>(*this)));
}

host::Routine ResurrectorController::DeathOf(host::Ref<ResurrectorController> boss) {
  co_await host::Wait(0.8f);
  // The boss may be gone after a wait, so the reference is tested again before it is used.
  if (!boss) co_return;
  if (BossBaseSoundController* s = boss->sound()) s->Destruct();
  co_await host::Wait(0.3f);
  if (!boss) co_return;
  if (host::Animator* anim = boss->animator()) anim->Play(destructionStateAnimHash);
}

void ResurrectorController::DamageFX() {
  std::vector<host::SkinnedMeshRenderer*> meshes;
  if (mainBodyMesh) {
    if (auto* mesh = mainBodyMesh->GetComponent<host::SkinnedMeshRenderer>()) meshes.push_back(mesh);
  }
  FlashMeshes(meshes);
}

}  // namespace vexa
