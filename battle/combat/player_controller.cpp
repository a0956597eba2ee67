/*
 * Links touches, weapons and reload outcomes through shared state: the weapon in hand, the hero's
 * state and the timers that Update advances. A ray enters CheckHitForRay, which picks a hit and
 * passes it to FireWeaponAt; that fires only when the press suits the weapon and no penalty wait
 * is running. SwitchWeapon ends a reload, hides the old weapon, spawns or reuses the next and then
 * refreshes the reload bar. ReloadComplete receives results both from the bar and from Update's
 * penalty timer. Start resolves the level flow, universe and sound before it draws the first
 * weapon.
 */
#include "battle/combat/player_controller.h"

#include <string>

#include "audio/player_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/animator.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/layer_mask.h"
#include "services/analytics.h"

namespace vexa {

namespace {

// Added to the height of the touched ground point, not to the hero's own height.
constexpr float kKneeHeight = 0.5f;

// Slot of a weapon class in weapons_. The class none gives -1, so callers must test the result
// before indexing.
int WeaponIndex(WeaponClass weapon) {
  switch (weapon) {
    case WeaponClass::gun: return 0;
    case WeaponClass::rifle: return 1;
    case WeaponClass::rocket: return 2;
    case WeaponClass::none: break;
  }
  return -1;
}

}  // namespace

host::Random& PlayerController::rng() {
  // The engine's seeded generator: a run with the same seed rolls the same remarks.
  return host::Engine::Current().random();
}

void PlayerController::Awake() {
  enemiesMask = static_cast<int>(host::LayerMask::GetMask({"Enemies"}).value());
  environmentMask = static_cast<int>(host::LayerMask::GetMask({"Environment"}).value());
}

// Looked up again on each call and possibly null, so callers test the result.
host::Animator* PlayerController::animator() const {
  return gameObject().GetComponentInChildren<host::Animator>(true);
}

WeaponController* PlayerController::WeaponOf(WeaponClass weapon) const {
  const int index = WeaponIndex(weapon);
  return index < 0 ? nullptr : weapons_[index].get();
}

void PlayerController::Start() {
  // The references come first: SwitchWeapon below reaches SpawnWeapon, which asks the universe for
  // the gun's template.
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  sound_.Resolve(*this);
  currentState = PlayerState::normal;
  criticalDamage = GameData::Instance().gameObjects().Player().CriticalDamage();
  SwitchWeapon(WeaponClass::gun);
}

// Runs on unscaled time and stands still during noupdate, so neither the penalty nor the bonus
// runs down then. The two timers exclude each other: while a penalty wait lasts, the time left of
// a hot bonus is kept.
void PlayerController::Update() {
  const LevelPlayState state = flow_->currentState;
  if (state == LevelPlayState::noupdate) return;
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  if (currentState == PlayerState::reloadtimeout) {
    currentTimeout += dt;
    if (currentTimeout >= reloadTimeout) {
      currentTimeout = 0.0f;
      // The wait after a failure ends as a normal completion, which also sets the state back to
      // normal. One failed reload therefore adds to failedReloads and, if it is not stopped
      // meanwhile, later to completedReloads.
      ReloadComplete(ReloadResult::complete);
    }
  } else if (isHot) {
    currentHotTimeout += dt;
    if (currentHotTimeout >= hotDamageTimeout) {
      damageBoost = 1.0f;
      HotModeOff();
    }
  }
}

void PlayerController::CheckHitForRay(const host::Ray& ray) {
  host::Physics& physics = host::Engine::Current().physics();
  host::RaycastHit hit;
  // Enemies are tested alone first, so scenery in front of an enemy does not take the touch.
  if (physics.Raycast(ray, hit, host::Physics::kInfinity, host::LayerMask(static_cast<uint32_t>(enemiesMask)))) {
    if (hit.layer() != host::LayerMask::kEnemies) return;
    FireWeaponAt(hit);
    return;
  }
  host::RaycastHit ground;
  if (!physics.Raycast(ray, ground, host::Physics::kInfinity, host::LayerMask(static_cast<uint32_t>(environmentMask)))) {
    return;
  }
  // Ground points with an x beyond the fence are ignored; without a fence the whole ground counts.
  if (universe_->fence && ground.point.x > universe_->fence->transform().position().x) return;
  // Lane assist: a touch on the ground in front of the barrier takes the enemy in its lane.
  host::Vec3 from = ground.point;
  if (WeaponController* weapon = currentWeapon.get()) {
    const host::Vec3 w = weapon->transform().position();
    // The ray starts at the weapon's x and height but in the lane of the touch. With the weapon at
    // (5, 1.4, 0) and a touch at (2, 0, 3) it starts at (5, 1.4, 3), and the second try at (5,
    // 0.5, 3). Without a weapon it starts at the touched point.
    from = {w.x, w.y, ground.point.z};
  }
  const host::LayerMask enemies(static_cast<uint32_t>(enemiesMask));
  host::RaycastHit lane;
  // The hand is held above the smallest enemies: a lane that passes over their heads is tried again
  // at knee height, so a ground touch in front of a short enemy still takes it.
  if (physics.Raycast(host::Ray(from, host::Vec3::left()), lane, host::Physics::kInfinity, enemies) ||
      physics.Raycast(host::Ray({from.x, ground.point.y + kKneeHeight, from.z}, host::Vec3::left()), lane,
                      host::Physics::kInfinity, enemies)) {
    FireWeaponAt(lane);
  } else {
    FireWeaponAt(ground);
  }
}

void PlayerController::FireWeaponAt(const host::RaycastHit& hit) {
  const LevelPlayManager* flow = &*flow_;
  WeaponController* weapon = currentWeapon.get();
  if (weapon == nullptr) return;
  // A held finger keeps only the rifle firing; the other weapons need a new press for each shot.
  const bool pressed = flow->isLMBDown || (flow->isLMBHold && weapon->weaponClass == WeaponClass::rifle);
  if (!pressed || currentState == PlayerState::reloadtimeout) return;
  // The hero turns about the vertical only: he aims with his arms, not by leaning over the barrier.
  host::Transform& t = transform();
  const host::Vec3 at{hit.point.x, t.position().y, hit.point.z};
  // A target at the hero's own position gives no direction to look in, so he keeps his facing.
  if (!host::Vec3::Approximately(at, t.position())) t.LookAt(at);
  weapon->Fire(hit);
}

void PlayerController::SwitchWeapon(WeaponClass weapon) {
  if (WeaponIndex(weapon) < 0) return;
  // Must precede the change of weapon, because it sets the weapon still in currentWeapon to idle.
  StopReload();
  RemoveCurrentWeapon();
  SpawnWeapon(weapon);
  WeaponController* w = currentWeapon.get();
  if (w == nullptr) return;
  if (ReloadButtonController* bar = ReloadButtonController::Current()) {
    bar->UpdateReloadButton(w->bulletsInClip, w->maxClipSize, w->remainingAmmoStock);
    // The bar lays out its hot zone from these bounds when a reload starts, so they are handed
    // over before the ReloadWeapon call below.
    bar->SetReloadHotZone(w->minHotValue, w->maxHotValue);
  }
  w->DrawWeapon();
  if (w->bulletsInClip == 0) w->ReloadWeapon();
}

// The object is only deactivated, not destroyed, so its slot in weapons_ can supply it again.
void PlayerController::RemoveCurrentWeapon() {
  if (WeaponController* w = currentWeapon.get()) w->gameObject().SetActive(false);
}

// Finds the weapon object in three steps: the slot from an earlier draw, then a child of either
// hand with the template's name, then a new instance. If none gives an object, currentWeapon stays
// unchanged.
void PlayerController::SpawnWeapon(WeaponClass weapon) {
  const int index = WeaponIndex(weapon);
  if (index < 0) return;
  host::GameObject* object = nullptr;
  if (WeaponController* known = weapons_[index].get()) {
    object = &known->gameObject();
  } else {
    const host::ObjectTemplate* weaponTemplate = universe_->GetWeaponTemplateByClass(weapon);
    if (weaponTemplate != nullptr) {
      host::Transform* found = nullptr;
      if (leftHand) found = leftHand->Find(weaponTemplate->name());
      if (found == nullptr && rightHand) found = rightHand->Find(weaponTemplate->name());
      // A weapon already in a hand is taken; otherwise the universe's weapon is made for the stage.
      object = found != nullptr ? &found->gameObject() : &host::GameObject::Instantiate(*weaponTemplate);
    }
  }
  if (object == nullptr) return;
  object->SetActive(true);

  if (host::Animator* anim = animator()) {
    anim->ResetParametersExcept();
    anim->SetBool(weapon == WeaponClass::rocket ? rocketboolAnimHash
                  : weapon == WeaponClass::rifle ? rifleBoolAnimHash
                                                 : gunBoolAnimHash,
                  true);
  }
  // The gun sits in the left hand, the rifle and the rocket in the right. Zeroing the local pose
  // makes the weapon follow the hand exactly.
  host::Transform* hand = weapon == WeaponClass::gun ? leftHand.get() : rightHand.get();
  if (hand != nullptr) {
    object->transform().SetParent(hand, false);
    object->transform().SetLocalPosition(host::Vec3::zero());
    object->transform().SetLocalRotation(host::Quaternion::identity());
  }
  WeaponController* w = object->GetComponent<WeaponController>();
  if (w == nullptr) return;
  w->weaponClass = weapon;
  weapons_[index] = w;
  currentWeapon = w;
  // Runs on every draw, also for an object reused from its slot, and after the weapon has its
  // class.
  w->Init();
}

// Repeats a 3 s cycle: 1.5 s of animation, a Reloading call on the weapon, then 1.5 s with the
// animator frozen. It has no end of its own and runs until its handle is stopped. The weapon is
// read anew in each cycle because the reference may have changed during the wait.
host::Routine PlayerController::ReloadLoop() {
  while (true) {
    SetAnimatorSpeed(1.0f);
    co_await host::Wait(1.5f);
    if (WeaponController* w = currentWeapon.get()) w->Reloading();
    SetAnimatorSpeed(0.0f);
    co_await host::Wait(1.5f);
  }
}

void PlayerController::StartReloadBehaviour() {
  // An earlier loop is stopped first, otherwise two would set the animator speed against each
  // other.
  StopRoutine(reloadSequence);
  if (gameObject().activeInHierarchy()) reloadSequence = StartRoutine(ReloadLoop());
}

void PlayerController::SetAnimatorSpeed(float speed) {
  if (host::Animator* anim = animator()) anim->SetSpeed(speed);
}

void PlayerController::EndReloadBehaviour() {
  currentState = PlayerState::normal;
  StopRoutine(reloadSequence);
  reloadSequence = {};
  // The loop may have been stopped in its frozen half, which would leave the hero motionless at
  // speed 0.
  SetAnimatorSpeed(1.0f);
}

void PlayerController::SendReloadEvent(std::string_view name) {
  const WeaponController* w = currentWeapon.get();
  Analytics::Send(name, {{"weapon_name", w ? w->gameObject().name() : std::string()}});
}

void PlayerController::ReloadComplete(ReloadResult res) {
  WeaponController* w = currentWeapon.get();
  switch (res) {
    case ReloadResult::hot: {
      sound_->playerSoundController().HotReload();
      // The roll is drawn on each hot reload, spoken or not, so it always takes a number from the
      // shared generator.
      if (rng().Range(0, 101) >= 60) {
        HeroSpeech::Say(Remark::HotReload);
      }
      EndReloadBehaviour();
      if (w) w->ReloadComplete(ReloadResult::hot);
      // Assigned, not multiplied: a second hot reload within 3 s keeps the boost at 1.3 and only
      // restarts the time. Update sets it back to 1.0.
      damageBoost = increasedDamageBoost;
      HotModeOn();
      hotReloads += 1;
      SendReloadEvent("hot_reload");
      break;
    }
    case ReloadResult::failed: {
      if (w) w->ReloadFailed();
      HeroSpeech::Say(Remark::ReloadFailure);
      // This state blocks FireWeaponAt. The reload loop is left running, so the animation goes on
      // until the wait completes.
      currentState = PlayerState::reloadtimeout;
      currentTimeout = 0.0f;
      failedReloads += 1;
      SendReloadEvent("failed_reload");
      break;
    }
    case ReloadResult::complete: {
      EndReloadBehaviour();
      if (w) w->ReloadComplete(ReloadResult::complete);
      completedReloads += 1;
      break;
    }
  }
}

void PlayerController::HotModeOn() {
  currentHotTimeout = 0.0f;
  isHot = true;
  if (ReloadButtonController* bar = ReloadButtonController::Current()) bar->DisplayHotReloadTextMessage(hotDamageTimeout);
}

void PlayerController::HotModeOff() {
  currentHotTimeout = 0.0f;
  isHot = false;
  if (ReloadButtonController* bar = ReloadButtonController::Current()) bar->HideHotReloadTextMessage();
}

// Abandons a reload without an outcome: nothing is counted and the weapon gets no ReloadComplete.
// It also enables the animator, which Pause or GameOver may have switched off.
void PlayerController::StopReload() {
  currentState = PlayerState::normal;
  currentTimeout = 0.0f;
  if (WeaponController* w = currentWeapon.get()) w->currentState = WeaponState::idle;
  StopRoutine(reloadSequence);
  reloadSequence = {};
  SetAnimatorSpeed(1.0f);
  if (host::Animator* anim = animator()) anim->SetEnabled(true);
  if (ReloadButtonController* bar = ReloadButtonController::Current()) bar->StopReload();
}

void PlayerController::ResetWeaponState() {
  if (WeaponController* w = currentWeapon.get()) {
    w->CheckRifleFire();
    // Only the pause between shots ends here: a reload under way goes on, or the weapon would fire
    // from an empty clip (and restart its reload) the moment the battle resumes.
    if (w->currentState == WeaponState::timeout) w->currentState = WeaponState::idle;
  }
}

void PlayerController::Pause() {
  ResetWeaponState();
  if (host::Animator* anim = animator()) anim->SetEnabled(false);
}

void PlayerController::UnPause() {
  if (host::Animator* anim = animator()) anim->SetEnabled(true);
}

void PlayerController::GameOver() {
  ResetWeaponState();
  if (host::Animator* anim = animator()) anim->SetEnabled(false);
}

}  // namespace vexa
