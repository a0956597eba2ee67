/*
 * Drives a boss through a cycle of walking, pausing, firing a volley at the barrier and slamming
 * into it. Update is a state machine over currentMode with one timer each for walking, idling and
 * attacking. After a volley it hands control to a tween sequence, whose callbacks run Charge,
 * FlashStrike and FlashComplete, and the last of these returns the mode to idle. Freezing,
 * knock-back and death can cut in at any point, so each kills that sequence and clears
 * readyToFlash_.
 */
#include "battle/enemies/defender_controller.h"

#include <cmath>

#include "audio/barrier_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/enemies/defender_sound_controller.h"
#include "battle/level/universe_manager.h"
#include "fx/camera_controller.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/particle_effect.h"

namespace vexa {

namespace {

// A position shake of the main camera as the flash strike uses it (vibrato 40, randomness 90), run
// by the camera's controller so that it ends at rest however it overlaps the other shakes.
host::Tween CameraShake(CameraController* camera, float duration, float strength, bool fadeOut) {
  // Without a camera an empty delayed call of the same length stands in, so the steps of a strike
  // keep their timing.
  if (camera == nullptr) return host::Engine::Current().tweens().DelayedCall(duration, [] {});
  return camera->ShakeTween(duration, {strength, strength, 0.0f}, 40, 90.0f, fadeOut);
}

}  // namespace

// Null when the boss has no sound controller or one of another kind, so callers test the result.
DefenderSoundController* DefenderController::defenderSound() const {
  return dynamic_cast<DefenderSoundController*>(sound());
}

void DefenderController::StartBoss() {
  BossController::StartBoss();
  randomModifier_ = DrawRandomGrowth(0.03f, 0.1f);
  // The drawn share also lengthens the pauses: a share of 0.05 gives 1.05 s between shots, 2.1 s
  // of idling and 3.15 s of walking.
  const float grow = 1.0f + randomModifier_;
  host::Random& random = UniverseManager::Instance().rng();
  // The upper bound is exclusive, so a volley has 3 to 7 shots.
  hitCount = random.Range(3, 8);
  if (statusBar) statusBar->SetActive(false);
  minXFlahsThreshold_ = -5.0f;
  maxXFlashThreshold_ = -11.0f;
  attackTimeout_ = grow;
  idleTimeout_ = 2.0f * grow;
  walkTimeout_ = 3.0f * grow;
  damageTimeout = AttackInterval();
  currentMode = CharacterMode::walking;
  if (host::Animator* anim = animator()) {
    anim->AddEventHandler("ShootPFX", *this, [this](int on) { ShootPFX(on); });
    anim->AddEventHandler("ShootSFX", *this, [this](int on) { ShootSFX(on); });
    anim->AddEventHandler("LegOnTheGround", *this, [this](int leg) { LegOnTheGround(leg); });
  }
}

// Only the distance along x counts; the boss's place across the field (z) plays no part.
bool DefenderController::CanAttack() const { return attackRange >= std::fabs(FenceX() - transform().position().x); }

void DefenderController::EnterAttackWait() {
  currentMode = CharacterMode::timeout;
  if (host::Animator* anim = animator()) anim->SetTrigger(idleTriggerAnimHash);
}

void DefenderController::Update() {
  if (BattleHeld() || currentMode == CharacterMode::death) return;
  const float dt = host::Engine::Current().time().deltaTime();
  host::Animator* anim = animator();

  switch (currentMode) {
    case CharacterMode::pushBack:
      StopAllEffects();
      // A knock-back ends any flash strike; the next volley starts one afresh.
      flashSequence_.Kill();
      readyToFlash_ = false;
      if (GlidePushBack(dt)) {
        currentMode = CharacterMode::walking;
        // A frozen boss gets no walk trigger here, and the walking case holds it still until the
        // freeze ends.
        if (!isFrozen && anim != nullptr) anim->SetTrigger(walkTriggerAnimHash);
      }
      break;
    case CharacterMode::idle:
      // FreezeBoss leaves the boss in idle, so this check is what stops its timer, and with it the
      // attacks, during a freeze.
      if (isFrozen) break;
      currentIdleTimeout_ += dt;
      if (!Reached(currentIdleTimeout_, idleTimeout_)) break;
      currentIdleTimeout_ = 0.0f;
      if (CanAttack()) {
        EnterAttackWait();
      } else {
        if (BossBaseSoundController* s = sound()) s->Walk();
        currentMode = CharacterMode::walking;
        if (anim != nullptr) {
          anim->ResetTrigger(idleTriggerAnimHash);
          anim->SetTrigger(walkTriggerAnimHash);
        }
      }
      break;
    case CharacterMode::walking:
      if (isFrozen) break;
      currentWalkTimeout_ += dt;
      // The walk timer is tested before the step, so the frame that ends a walk neither moves the
      // boss nor checks its reach; idle makes that check when its pause is over.
      if (Reached(currentWalkTimeout_, walkTimeout_)) {
        currentMode = CharacterMode::idle;
        if (anim != nullptr) anim->SetTrigger(idleTriggerAnimHash);
        currentWalkTimeout_ = 0.0f;
        break;
      }
      transform().TranslateWorld(transform().right() * (dt * speedEnemy));
      if (CanAttack()) EnterAttackWait();
      break;
    case CharacterMode::timeout:
      currentAttackTimeout_ += dt;
      if (!Reached(currentAttackTimeout_, attackTimeout_)) break;
      currentAttackTimeout_ = 0.0f;
      // Each run-out of the timer fires one shot, and the one after the last shot starts the
      // strike. With hitCount 3 and a timeout of 1.05 s, shots fall at about 1.05, 2.1 and 3.15 s
      // and the strike begins at 4.2 s. A knock-back or freeze does not clear curHitCount_, so a
      // broken volley resumes where it stopped.
      if (curHitCount_ < hitCount) {
        if (anim != nullptr) anim->SetTrigger(attackTriggerAnimHash);
        if (BossBaseSoundController* s = sound()) s->Shoot();
        soundManager_->barrierSoundController().EnemyHitBarrier();
        DefenderShoot();
        curHitCount_ += 1;
      } else {
        curHitCount_ = 0;
        currentMode = CharacterMode::flashing;
      }
      break;
    case CharacterMode::flashing:
      // The mode stays flashing for the whole strike, so this latch keeps later frames from
      // building a second sequence over the first.
      if (readyToFlash_) break;
      readyToFlash_ = true;
      BuildFlashStrike();
      break;
    default:
      break;
  }
}

void DefenderController::DefenderShoot() {
  // The barrier loses health at once, without waiting for a projectile; the effect below only
  // shows the hit, level with bossShot when there is one.
  universe_->DealDamage(damage * DamageDownFactor(), transform().position());
  if (fenceShotObject) {
    const float z = bossShot ? bossShot->transform().position().z : transform().position().z;
    fenceShotObject->transform().SetPosition({FenceX(), 1.9f, z});
    PlayEffect(fenceShotObject);
  }
}

void DefenderController::BuildFlashStrike() {
  host::Random& random = UniverseManager::Instance().rng();
  const host::Vec3 own = transform().position();
  const host::Vec3 strikePoint{FenceX(), own.y, own.z};
  // The threshold named max is the lower number (-11), so it goes first as the lower bound of the
  // draw.
  const host::Vec3 retreatPoint{random.Range(maxXFlashThreshold_, minXFlahsThreshold_), own.y, random.Range(minZ, maxZ)};
  auto& tweens = host::Engine::Current().tweens();
  // Both target points are fixed now, before the charge. The steps add up to 4.85 s: two charge
  // shakes of 1 s, a 0.3 s dash with the blow at 2.3 s, a 0.05 s halt and a 2.5 s retreat.
  flashSequence_ = tweens.CreateSequence();
  flashSequence_.AppendCallback([this] { Charge(0); })
      .Append(CameraShake(MainCameraController(), 1.0f, 0.05f, false))
      .AppendCallback([this] { Charge(1); })
      .Append(CameraShake(MainCameraController(), 1.0f, 0.15f, false))
      .AppendCallback([this] { Charge(2); })
      .Append(tweens.Move(transform(), strikePoint, 0.3f))
      .AppendCallback([this] { FlashStrike(); })
      .AppendInterval(0.05f)
      .AppendCallback([this] { Charge(2); })
      .Append(tweens.Move(transform(), retreatPoint, 2.5f))
      .AppendCallback([this] { FlashComplete(); });
  // The callbacks hold a bare this, so the sequence is tied to the boss's lifetime.
  flashSequence_.SetLink(*this);
}

void DefenderController::Charge(int level) {
  switch (level) {
    case 0:
      if (DefenderSoundController* s = defenderSound()) s->FlashForward();
      PlayEffect(rearEnginesPFX);
      break;
    case 1:
      for (const auto& engine : bottomEnginesPFX) PlayEffect(engine);
      break;
    default:
      PlayEffect(smokePFX);
      break;
  }
}

void DefenderController::FlashStrike() {
  UniverseManager* universe = &*universe_;
  if (universe->defenderFlashStrikePFX) {
    host::Transform& pfx = universe->defenderFlashStrikePFX->transform();
    const host::Vec3 p = pfx.position();
    pfx.SetPosition({p.x, p.y, transform().position().z});
    PlayEffect(universe->defenderFlashStrikePFX);
  }
  if (DefenderSoundController* s = defenderSound()) s->FlashBarrierHit();
  for (const auto& engine : bottomEnginesPFX) StopEffect(engine);
  StopEffect(rearEnginesPFX);
  StopEffect(smokePFX);
  universe->DealDamage(damage * 3.0f * DamageDownFactor(), transform().position());
  // These shakes have a sequence of their own, so they run during the retreat and go on even if
  // flashSequence_ is killed.
  host::Sequence shakes = host::Engine::Current().tweens().CreateSequence();
  shakes.Append(CameraShake(MainCameraController(), 0.5f, 0.07f, false))
      .Append(CameraShake(MainCameraController(), 2.0f, 0.05f, false));
  shakes.SetLink(*this);
}

// Ends a strike both at its normal close and from FreezeBoss. Zeroed timers give the boss a full
// idle pause before it walks or fires again.
void DefenderController::FlashComplete() {
  if (BossBaseSoundController* s = sound()) s->Idle();
  StopEffect(smokePFX);
  currentMode = CharacterMode::idle;
  readyToFlash_ = false;
  currentIdleTimeout_ = 0.0f;
  currentWalkTimeout_ = 0.0f;
}

void DefenderController::StopAllEffects() {
  for (const auto& engine : bottomEnginesPFX) StopEffect(engine);
  StopEffect(rearEnginesPFX);
  StopEffect(smokePFX);
  StopEffect(bossShot);
}

void DefenderController::FreezeBoss() {
  // A dying boss stays in its death.
  if (IsDead()) return;
  StopAllEffects();
  flashSequence_.Kill();
  FlashComplete();
}

// Does not go through FlashComplete, which would set the mode back to idle and play the idle
// sound.
void DefenderController::DeathBoss() {
  StopAllEffects();
  flashSequence_.Kill();
  readyToFlash_ = false;
}

void DefenderController::ShootPFX(int on) {
  // The value 1 stops the effect and any other value plays it.
  if (on == 1) {
    StopEffect(bossShot);
  } else {
    PlayEffect(bossShot);
  }
}

void DefenderController::ShootSFX(int /*on*/) {
  if (BossBaseSoundController* s = sound()) s->Shoot();
}

void DefenderController::LegOnTheGround(int leg) {
  if (DefenderSoundController* s = defenderSound()) s->DefenderWalk();
  PlayEffect(leg != 0 ? leftLegPFX : rightLegPFX);
  CameraShake(MainCameraController(), 0.4f, 0.05f, true).SetLink(*this);
}

}  // namespace vexa
