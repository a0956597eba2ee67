/*
 * Runs the hoverbot as a state machine stepped by Update: walking and idle alternate until the
 * barrier is in range, then timeout spaces the shots of a volley and jumping leads into a leap.
 * The leap itself is a tween sequence that runs beside Update and calls JumpStart,
 * JumpLandingSound and JumpLanding in turn; JumpLanding hands control back by setting idle.
 * readyToJump_ marks a leap under way, and the disabled collider marks the part of it in which
 * hits are refused.
 */
#include "battle/enemies/hoverbot_controller.h"

#include <cmath>

#include "battle/enemies/hoverbot_sound_controller.h"
#include "battle/level/universe_manager.h"
#include "fx/camera_controller.h"
#include "host/box_collider.h"
#include "host/engine.h"

namespace vexa {

HoverbotSoundController* HoverbotController::hoverbotSound() const {
  return dynamic_cast<HoverbotSoundController*>(sound());
}

void HoverbotController::StartBoss() {
  BossController::StartBoss();
  // One draw stretches these timers alike: a growth of 0.05 gives 1.05 s between shots, 3.15 s of
  // walking and 2.1 s each for the pause and the jump preparation.
  randomModifier_ = DrawRandomGrowth(0.03f, 0.1f);
  const float grow = 1.0f + randomModifier_;
  host::Random& random = UniverseManager::Instance().rng();
  hitCount = random.Range(4, 7);
  damageTimeout = AttackInterval();
  currentMode = CharacterMode::walking;
  minXLandingThreshold_ = -1.5f;
  maxXLandingThreshold_ = -8.0f;
  attackTimeout_ = grow;
  jumpReadyTimeout_ = 2.0f * grow;
  // The walk timer starts full: its first walking frame turns it idle.
  walkTimeout_ = currentWalkTimeout_ = 3.0f * grow;
  idleTimeout_ = 2.0f * grow;
  if (statusBar) statusBar->SetActive(false);
  if (host::Animator* anim = animator()) {
    anim->AddEventHandler("LegOnTheGround", *this, [this](int leg) { LegOnTheGround(leg); });
  }
}

// Only the distance along x counts; z does not matter.
bool HoverbotController::InRange() const { return attackRange >= std::fabs(FenceX() - transform().position().x); }

// JumpStart and JumpLanding switch the collider, so its state serves as the flag; with no collider
// the hoverbot counts as grounded.
bool HoverbotController::airborne() const {
  const host::BoxCollider* collider = boxCollider();
  return collider != nullptr && !collider->enabled();
}

// With the timer at 0 and a pace of 1.05 s, the first shot comes after 2.55 s.
void HoverbotController::EnterAttackWait() {
  currentMode = CharacterMode::timeout;
  if (host::Animator* anim = animator()) anim->SetTrigger(openGunTriggerAnimHash);
  // Opening the gun takes its time: the first shot comes 1.5 s later than the volley's pace.
  currentAttackTimeout_ -= 1.5f;
}

void HoverbotController::Update() {
  if (BattleHeld()) return;
  if (currentMode == CharacterMode::death) {
    jumpSequence_.Kill();
    // Without a visualTransform the leap lifts the object itself, so one stopped above the ground
    // is set down to y 0.
    host::Vec3 p = transform().position();
    if (p.y != 0.0f) transform().SetPosition({p.x, 0.0f, p.z});
    return;
  }
  const float dt = host::Engine::Current().time().deltaTime();
  host::Animator* anim = animator();

  // Handled before the freeze check, so a frozen hoverbot still finishes its glide.
  if (currentMode == CharacterMode::pushBack) {
    if (GlidePushBack(dt)) {
      currentMode = CharacterMode::idle;
      currentWalkTimeout_ = 0.0f;
      if (anim != nullptr) anim->SetTrigger(freezeTriggerAnimHash);
    }
    return;
  }
  if (isFrozen) return;

  switch (currentMode) {
    case CharacterMode::idle:
      currentIdleTimeout_ += dt;
      if (!Reached(currentIdleTimeout_, idleTimeout_)) break;
      currentIdleTimeout_ = 0.0f;
      if (InRange()) {
        EnterAttackWait();
      } else {
        currentMode = CharacterMode::walking;
        if (anim != nullptr) anim->SetTrigger(walkTriggerAnimHash);
      }
      break;
    case CharacterMode::walking:
      currentWalkTimeout_ += dt;
      if (Reached(currentWalkTimeout_, walkTimeout_)) {
        currentMode = CharacterMode::idle;
        if (BossBaseSoundController* s = sound()) s->Idle();
        if (anim != nullptr) anim->SetTrigger(idleTriggerAnimHash);
        currentWalkTimeout_ = 0.0f;
        break;
      }
      transform().Translate(direction * (dt * speedEnemy));
      if (InRange()) EnterAttackWait();
      break;
    case CharacterMode::timeout:
      currentAttackTimeout_ += dt;
      if (!Reached(currentAttackTimeout_, attackTimeout_)) break;
      currentAttackTimeout_ = 0.0f;
      // With hitCount 5, five expiries fire a shot each and the sixth resets the count and begins
      // the jump. A freeze leaves curHitCount_ alone, so an interrupted volley later goes on with
      // its remaining shots.
      if (curHitCount_ < hitCount) {
        if (anim != nullptr) anim->SetTrigger(attackTriggerAnimHash);
        if (BossBaseSoundController* s = sound()) s->Shoot();
        FireProjectile();
        curHitCount_ += 1;
      } else {
        curHitCount_ = 0;
        currentMode = CharacterMode::jumping;
        if (HoverbotSoundController* s = hoverbotSound()) s->StartJump();
        if (anim != nullptr) anim->SetTrigger(idleTriggerAnimHash);
      }
      break;
    case CharacterMode::jumping:
      // The mode stays jumping during the leap; without this check another sequence would be
      // started on top of it.
      if (readyToJump_) break;
      currentJumpReadyTimeout_ += dt;
      if (!Reached(currentJumpReadyTimeout_, jumpReadyTimeout_)) break;
      readyToJump_ = true;
      if (anim != nullptr) anim->SetTrigger(jumpStartTriggerAnimHash);
      currentJumpReadyTimeout_ = 0.0f;
      StartLeap();
      break;
    default:
      break;
  }
}

// The landing point is drawn before take-off. Counted from the call, JumpStart comes at 0.4 s, the
// body is up at 1.4 s and above the landing point at 1.6 s, the drop and its sound start at 6.6 s,
// and JumpLanding runs at 7.2 s.
void HoverbotController::StartLeap() {
  host::Transform* body = visualTransform ? visualTransform.get() : &transform();
  host::Random& random = UniverseManager::Instance().rng();
  const host::Vec3 up = body->position() + host::Vec3{0.0f, kLeapHeight, 0.0f};
  const host::Vec3 own = transform().position();
  // The max threshold is the lower number, so it goes first: x falls between -8 and -1.5.
  const host::Vec3 landing{random.Range(maxXLandingThreshold_, minXLandingThreshold_), own.y, random.Range(minZ, maxZ)};
  auto& tweens = host::Engine::Current().tweens();
  jumpSequence_ = tweens.CreateSequence();
  jumpSequence_.AppendInterval(0.4f)
      .AppendCallback([this] { JumpStart(); })
      .Append(tweens.Move(*body, up, 1.0f))
      .Append(tweens.Move(*body, landing + host::Vec3{0.0f, kLeapHeight, 0.0f}, 0.2f).SetSnapping())
      .AppendInterval(kAirborneSeconds)
      .AppendCallback([this] { JumpLandingSound(); })
      .Append(tweens.Move(*body, landing, 0.6f))
      .AppendCallback([this] { JumpLanding(); });
  jumpSequence_.SetLink(*this);
}

void HoverbotController::ShakeCamera() const {
  if (CameraController* camera = MainCameraController()) {
    camera->Shake(0.2f, 0.6f, CameraController::ShakeTransitionIn | CameraController::ShakeTransitionOut);
  }
}

void HoverbotController::JumpStart() {
  if (statusBar) statusBar->SetActive(false);
  // No hits while airborne.
  if (host::BoxCollider* collider = boxCollider()) collider->SetEnabled(false);
  if (shadow) shadow->SetActive(false);
  if (HoverbotSoundController* s = hoverbotSound()) s->Jump();
  PlayEffect(robofallSplash);
  ShakeCamera();
}

void HoverbotController::JumpLandingSound() {
  if (HoverbotSoundController* s = hoverbotSound()) s->Land();
}

void HoverbotController::JumpLanding() {
  UpdateHPBar();
  if (visualTransform) {
    // The landing spot must be read before the object moves there, since the visual is placed
    // relative to it and would move along; clearing the local position then leaves the visual
    // where it landed.
    const host::Vec3 landed = visualTransform->position();
    transform().SetPosition(landed);
    visualTransform->SetLocalPosition({});
  }
  if (host::BoxCollider* collider = boxCollider()) collider->SetEnabled(true);
  readyToJump_ = false;
  if (shadow) shadow->SetActive(true);
  PlayEffect(robofallSplash);
  ShakeCamera();
  currentMode = CharacterMode::idle;
  if (host::Animator* anim = animator()) anim->SetTrigger(jumpEndTriggerAnimHash);
}

void HoverbotController::GetDamage(float amount) {
  // Out of reach in the air, whoever calls.
  if (airborne()) return;
  BossController::GetDamage(amount);
}

void HoverbotController::FreezeBoss() {
  // A dying boss stays in its death.
  if (IsDead()) return;
  // A leap under way goes on to its landing, which makes the hoverbot idle; only a hoverbot on the
  // ground drops what it was doing.
  if (!readyToJump_) currentMode = CharacterMode::idle;
  if (host::Animator* anim = animator()) anim->SetTrigger(freezeTriggerAnimHash);
}

void HoverbotController::DeathBoss() {
  // A leap left running would reach JumpLanding, which sets the mode to idle and would undo the
  // death.
  jumpSequence_.Kill();
  readyToJump_ = false;
}

void HoverbotController::LegOnTheGround(int /*leg*/) {
  if (HoverbotSoundController* s = hoverbotSound()) s->HoverBotWalk();
}

}  // namespace vexa
