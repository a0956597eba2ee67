/*
 * Carries a weapon through idle, timeout and reloading. Fire accepts a shot in idle,
 * FireProjectile casts the ray and deals with what it strikes, and Update ends the timeout; the
 * last round leads to ReloadWeapon, and the weapon then stays in reloading until ReloadComplete is
 * called. Bullets do their damage at once, while a rocket is handed to RocketAmmoController, which
 * calls back ShotDamage and CalculateCriticalDmg on impact. The reload bar and the reload sounds
 * are shared with the hero's other weapons, so InHand guards them.
 */
#include "battle/combat/weapon_controller.h"

#include <algorithm>
#include <cmath>

#include "audio/enemy_sound_controller.h"
#include "audio/gun_reload_sound_controller.h"
#include "audio/rifle_reload_sound_controller.h"
#include "audio/rifle_sound_controller.h"
#include "audio/rocket_reload_sound_controller.h"
#include "audio/rocket_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/adrenalin_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/rocket_ammo_controller.h"
#include "battle/enemies/enemy_object_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/animator.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/layer_mask.h"
#include "host/mathf.h"

namespace vexa {

namespace {

host::Random& WeaponRng() {
  // The engine's seeded generator: a run with the same seed rolls the same remarks.
  return host::Engine::Current().random();
}

bool PerkActive(ProfilePerkKeys key) { return GameData::Instance().perks().GetPerkValueByKey(key) > 0.0f; }

// The weapon's shot and reload sound players, by its class; none without a sound manager.
GunSoundController* ShotSound(WeaponClass weapon) {
  SoundManager* sound = SoundManager::TryInstance();
  if (sound == nullptr) return nullptr;
  switch (weapon) {
    case WeaponClass::rifle: return &sound->rifleSoundController();
    case WeaponClass::rocket: return &sound->rocketSoundController();
    default: return &sound->gunSoundController();
  }
}

GunReloadSoundController* ReloadSound(WeaponClass weapon) {
  SoundManager* sound = SoundManager::TryInstance();
  if (sound == nullptr) return nullptr;
  switch (weapon) {
    case WeaponClass::rifle: return &sound->rifleReloadSoundController();
    case WeaponClass::rocket: return &sound->rocketReloadSoundController();
    default: return &sound->gunReloadSoundController();
  }
}

}  // namespace

void WeaponController::Start() { Init(); }

host::Animator* WeaponController::HeroAnimator() const { return hero_->animator(); }

bool WeaponController::InHand() const {
  return hero_->currentWeapon.get() == this;
}

float WeaponController::ShotDamage() const {
  // Base 10 with a boost of 1.5 gives 15, and an adrenaline factor of 2 makes it 30 for the weapon
  // in hand.
  float d = damage * hero_->damageBoost;
  // Adrenaline strengthens whatever weapon is in hand while it runs, shot by shot.
  if (InHand()) {
    d *= adrenalin_->DamageFactor();
  }
  return d;
}

void WeaponController::Init() {
  // Both Start and the hero may call this; a second pass would refill the clip and the stock in
  // mid battle.
  if (isInit_) return;
  isInit_ = true;
  // Init runs from the hero's Start when he takes the weapon, which may come before the weapon's own.
  hero_.Resolve(*this);
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  sound_.Resolve(*this);
  adrenalin_.Resolve(*this);
  const GameObjectsData& objects = GameData::Instance().gameObjects();
  const PlayerWeapon* record = nullptr;
  float critical = 0.0f;
  bool unlimitedStock = false;
  switch (weaponClass) {
    case WeaponClass::rifle: {
      const RifleGameData& rifle = objects.Rifle();
      record = &rifle;
      critical = rifle.CriticalDamageChance();
      damage = rifle.Damage();
      maxClipSize = rifle.ClipSize();
      unlimitedStock = PerkActive(ProfilePerkKeys::InfiniteRifleAmmoPerkKey);
      maxAmmoCapacity = unlimitedStock ? -1 : rifle.MaxAmmoCapacity();
      fireRate = rifle.FireRate();
      break;
    }
    case WeaponClass::rocket: {
      const RocketLauncherGameData& launcher = objects.RocketLauncher();
      record = &launcher;
      critical = launcher.CriticalDamageChance();
      damage = launcher.Damage();
      maxClipSize = launcher.ClipSize();
      maxAmmoCapacity = launcher.MaxAmmoCapacity();
      fireRate = launcher.FireRate();
      damageRadius = launcher.DamageRadius();
      break;
    }
    // The gun's capacity of 0 doesn't mean an empty stock, because unlimitedStock makes
    // remainingAmmoStock -1 below. Class none takes the gun's numbers too.
    case WeaponClass::gun:
    case WeaponClass::none: {
      const GunGameData& gun = objects.Gun();
      record = &gun;
      critical = gun.CriticalDamageChance();
      damage = gun.Damage();
      maxClipSize = PerkActive(ProfilePerkKeys::InfiniteGunClipPerkKey) ? -1 : gun.ClipSize();
      maxAmmoCapacity = 0;
      unlimitedStock = true;
      break;
    }
  }
  criticalDamageChance = critical;
  reloadTime = record->ReloadTime();
  minHotValue = record->MinReloadHotZoneLocation();
  maxHotValue = record->MaxReloadHotZoneLocation();

  currentBullet = weaponClass == WeaponClass::rifle    ? hero_->rifleBullet
                  : weaponClass == WeaponClass::rocket ? hero_->rocketBullet
                                                       : hero_->gunBullet;
  // The hero's rocket is a hidden model; FireProjectile clones it and shows the clone.
  if (weaponClass == WeaponClass::rocket && currentBullet) currentBullet->SetActive(false);

  currentTimeout_ = 0.0f;
  // The loaded clip is taken from the capacity: capacity 120 and clip 30 leave 90 in stock. The
  // inner max keeps an unlimited clip of -1 from adding a round.
  bulletsInClip = maxClipSize;
  // A clip larger than the capacity leaves an empty stock, not an unlimited one.
  remainingAmmoStock = unlimitedStock || maxAmmoCapacity < 0 ? -1 : std::max(0, maxAmmoCapacity - std::max(0, maxClipSize));
  // A fire rate of 5 gives 0.2 seconds between shots. The gun's 0 lets the next Update return it
  // to idle, so it has no pause beyond that.
  fireTimeout_ = weaponClass == WeaponClass::gun || !(fireRate > 0.0f) ? 0.0f : 1.0f / fireRate;
  currentState = WeaponState::idle;
  requiredMask_ = static_cast<int>(host::LayerMask::GetMask({"Environment", "Enemies"}).value());
}

void WeaponController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate) return;
  if (currentState != WeaponState::timeout) return;
  // Time is added in one Update and compared in the next: a timeout of 0.25 with frames of 0.125
  // adds twice and goes idle in the third.
  if (currentTimeout_ < fireTimeout_) {
    currentTimeout_ += host::Engine::Current().time().unscaledDeltaTime();
  } else {
    currentState = WeaponState::idle;
    currentTimeout_ = 0.0f;
  }
}

void WeaponController::UpdateReloadButton() const {
  if (!InHand()) return;
  if (ReloadButtonController* bar = ReloadButtonController::Current()) {
    bar->UpdateReloadButton(bulletsInClip, maxClipSize, remainingAmmoStock);
  }
}

void WeaponController::Fire(const host::RaycastHit& hit) {
  targetHit = hit;
  if (currentState != WeaponState::idle) return;
  // An unlimited clip is never counted down, so it never reaches the reload below.
  if (bulletsInClip < 0) {
    FireProjectile();
    if (GunSoundController* shot = ShotSound(weaponClass)) shot->Shoot();
    currentState = WeaponState::timeout;
    return;
  }
  if (bulletsInClip > 0) {
    FireProjectile();
    if (GunSoundController* shot = ShotSound(weaponClass)) shot->Shoot();
    currentState = WeaponState::timeout;
    bulletsInClip -= 1;
    UpdateReloadButton();
    // The burst is closed here, and clearing the flag stops CheckRifleFire from playing the ending
    // again. With an empty stock ReloadWeapon returns at once, the state stays timeout and the
    // next accepted shot falls through to the no-ammo part.
    if (bulletsInClip == 0) {
      if (isRifleFiring_) {
        isRifleFiring_ = false;
        StopRifleFireSound();
      }
      ReloadWeapon();
    }
    return;
  }
  flow_->noAmmo = true;
  if (InHand()) {
    // The timeout spaces repeated empty clicks at the fire rate.
    currentState = WeaponState::timeout;
    if (GunSoundController* shot = ShotSound(weaponClass)) shot->NoAmmo();
    if (WeaponRng().Range(0, 101) >= 70) {
      HeroSpeech::Say(Remark::OutOfAmmo);
    }
  }
}

// Statistics and the muzzle effect come before the ray, so a shot that strikes nothing still
// counts as fired, and Fire still takes its round.
void WeaponController::FireProjectile() {
  UniverseManager* universe = &*universe_;
  switch (weaponClass) {
    case WeaponClass::rifle:
      isRifleFiring_ = true;
      universe->statsRifleBulletsShot += 1;
      break;
    case WeaponClass::rocket:
      universe->statsRocketMissilesShot += 1;
      if (!rocketEffects.empty()) {
        const size_t n = std::min<size_t>(4, rocketEffects.size());
        // Up to four effects take turns: with three the order is 0, 1, 2, 0.
        const size_t i = static_cast<size_t>(rocketEffect_) % n;
        if (host::ParticleEffect* effect = rocketEffects[i].get()) effect->Play();
        rocketEffect_ = static_cast<int>((i + 1) % n);
      }
      break;
    default:
      universe->statsGunBulletsShot += 1;
      break;
  }
  if (weaponClass != WeaponClass::rocket && flashEffect) flashEffect->Play();

  const host::Vec3 from = transform().position();
  const host::Vec3 towards = targetHit.point - from;
  if (towards.sqrMagnitude() <= 0.0f) return;
  // The hero shoots over his own barrier and deck: what lies behind the front line never stops a shot.
  const float frontLine = universe->fence ? universe->fence->transform().position().x : 1e30f;
  const host::GameObject* fence = universe->fence.get();
  // The ray is cast again from the weapon, so something nearer than the hero's target can take the
  // shot. The loop below takes the first acceptable hit, which makes the order of this list
  // matter.
  const std::vector<host::RaycastHit> hits = host::Engine::Current().physics().RaycastAll(
      host::Ray(from, towards), host::Physics::kInfinity, host::LayerMask(static_cast<uint32_t>(requiredMask_)));
  const host::RaycastHit* hit = nullptr;
  for (const host::RaycastHit& h : hits) {
    host::GameObject* object = h.gameObject();
    if (object == nullptr) continue;
    // Enemies are exempt from the front-line test, so one at or past the barrier can still be
    // struck.
    if (h.layer() != host::LayerMask::kEnemies &&
        (h.point.x >= frontLine || (fence != nullptr && object->transform().IsChildOf(fence->transform())))) {
      continue;
    }
    hit = &h;
    break;
  }
  if (hit == nullptr) return;
  host::GameObject& object = *hit->gameObject();
  if (host::Animator* anim = HeroAnimator()) anim->SetTrigger(shotTriggerAnimHash);

  if (weaponClass != WeaponClass::rocket) {
    if (hit->layer() == host::LayerMask::kEnemies) {
      const float d = ShotDamage();
      const float r = CalculateCriticalDmg(d);
      if (std::fabs(r - d) > host::Mathf::kEpsilon) {
        if (auto* enemy = object.GetComponent<EnemyObjectController>(); enemy && enemy->criticalDamageEffect) {
          enemy->criticalDamageEffect->Play();
        }
      }
      hero_->shotsHit += 1;
      universe->DamageEnemy(object, r, PlayerDamageType::weapon);
    }
    if (host::GameObject* tracer = currentBullet.get()) {
      if (!host::Vec3::Approximately(tracer->transform().position(), hit->point)) tracer->transform().LookAt(hit->point);
      if (auto* effect = tracer->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
    }
    return;
  }
  if (hit->layer() != host::LayerMask::kEnemies && hit->layer() != host::LayerMask::kEnvironment) return;
  host::GameObject* model = currentBullet.get();
  if (model == nullptr) return;
  host::GameObject& rocket = host::GameObject::Instantiate(*model);
  // This position is stored by DrawWeapon, which therefore has to run before the first rocket is
  // launched.
  rocket.transform().SetPosition(initialBulletPosition_);
  rocket.SetActive(true);
  RocketAmmoController* flight = rocket.GetComponent<RocketAmmoController>();
  if (flight == nullptr) flight = &rocket.AddComponent<RocketAmmoController>();
  flight->isEnemy = false;
  // The rocket finds its damage, radius and critical roll through this reference; without it the
  // explosion deals none.
  flight->wpc = this;
  flight->FlyTo(hit->point);
  // The hit is counted at launch by what the ray struck, not by what the splash reaches.
  if (hit->layer() == host::LayerMask::kEnemies) {
    hero_->shotsHit += 1;
  }
}

float WeaponController::CalculateCriticalDmg(float dmg) {
  const int roll = WeaponRng().Range(0, 100);
  const float heroBoost = hero_->criticalDamage;
  // Chances of 0.25 from the weapon and 0.25 from the hero make 50, so a roll of 50 is critical
  // and 51 is not.
  if ((criticalDamageChance + heroBoost) * 100.0f < static_cast<float>(roll)) return dmg;
  // The extra comes from the unboosted base: base 10 and a player value of 0.2 add 5, so a boosted
  // 20 becomes 25.
  const float extra = damage * (GameData::Instance().gameObjects().Player().CriticalDamage() + 0.3f);
  universe_->statsCriticalHits += 1;
  sound_->enemySoundController().CriticalHit();
  // At 0 and 1 a remark is still possible, so this adds at most two to the counter. The second
  // roll isn't drawn once the limit is reached.
  if (flow_->criticalHitSoundsPlayed <= 1 && WeaponRng().Range(0, 101) >= 90) {
    flow_->criticalHitSoundsPlayed += 1;
    HeroSpeech::Say(Remark::CriticalHit);
  }
  return dmg + extra;
}

void WeaponController::DrawWeapon() {
  if (currentBullet) initialBulletPosition_ = currentBullet->transform().position();
  if (InHand()) {
    if (GunReloadSoundController* reload = ReloadSound(weaponClass)) reload->Draw();
  }
}

void WeaponController::ReloadWeapon() {
  // An unlimited stock is negative and passes; exactly 0 leaves the weapon as it is.
  if (remainingAmmoStock == 0) return;
  flow_->currentReloads += 1;
  if (currentState == WeaponState::reloading) return;
  currentState = WeaponState::reloading;
  if (host::Animator* anim = HeroAnimator()) anim->SetTrigger(reloadStartTriggerAnimHash);
  if (InHand()) {
    if (ReloadButtonController* bar = ReloadButtonController::Current()) bar->ActivateReloadingMode(reloadTime);
  }
  hero_->StartReloadBehaviour();
  if (InHand()) {
    if (GunReloadSoundController* reload = ReloadSound(weaponClass)) reload->ReloadStart();
  }
}

void WeaponController::Reloading() {
  if (!InHand()) return;
  if (GunReloadSoundController* reload = ReloadSound(weaponClass)) reload->ReloadTry();
}

void WeaponController::ReloadFailed() {
  if (!InHand()) return;
  if (GunReloadSoundController* reload = ReloadSound(weaponClass)) reload->ReloadFailed();
}

void WeaponController::ReloadComplete(ReloadResult /*result*/) {
  currentState = WeaponState::idle;
  // Clip 30 with 10 left needs 20: a stock of 50 becomes 30, a stock of 5 fills the clip to 15 and
  // becomes 0, and -1 fills it and stays -1. An unlimited clip needs 0 and keeps its -1.
  const int need = maxClipSize - bulletsInClip;
  if (remainingAmmoStock >= need) {
    bulletsInClip = maxClipSize;
    remainingAmmoStock -= need;
  } else if (remainingAmmoStock < 0) {
    bulletsInClip = maxClipSize;
  } else {
    bulletsInClip += remainingAmmoStock;
    remainingAmmoStock = 0;
  }
  UpdateReloadButton();
  if (host::Animator* anim = HeroAnimator()) {
    anim->SetEnabled(true);
    anim->SetTrigger(reloadEndTriggerAnimHash);
  }
  // A weapon put away during its reload is still refilled, but leaves the bar and the sounds to
  // the one in hand.
  if (InHand()) {
    if (ReloadButtonController* bar = ReloadButtonController::Current()) bar->ReloadComplete();
    if (GunReloadSoundController* reload = ReloadSound(weaponClass)) reload->ReloadFinish();
  }
}

void WeaponController::CheckRifleFire() {
  // The flag is set by each rifle shot, so calls between bursts do nothing.
  if (!isRifleFiring_) return;
  isRifleFiring_ = false;
  StopRifleFireSound();
}

void WeaponController::StopRifleFireSound() {
  if (weaponClass != WeaponClass::rifle || !InHand()) return;
  if (SoundManager* sound = SoundManager::TryInstance()) sound->rifleSoundController().ShootEnding();
}

}  // namespace vexa
