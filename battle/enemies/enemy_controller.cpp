/*
 * Runs an ordinary enemy from its first frame to its dissolve, and readies the same object for
 * another life. Start grows the class values with the stage and arms ranged enemies; Update then
 * moves the enemy by currentMode until it shoots from range or strikes at the barrier. GetDamage
 * only lowers hp and notes the damage type, and the next Update that finds hp used up reports the
 * death to the universe. Die starts the routine that dissolves the body and switches the object
 * off, and ResetToDefaults undoes all that for reuse.
 */
#include "battle/enemies/enemy_controller.h"

#include <cmath>
#include <string>
#include <vector>

#include "audio/barrier_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/enemy_weapon_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/enemy_data_manager.h"
#include "config/game_data.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"

namespace vexa {

namespace {

// Plays the particle effect on an effect object, or on its first child that has one.
void PlayEffect(host::GameObject& effect) {
  if (auto* particles = effect.GetComponentInChildren<host::ParticleEffect>(true)) particles->Play();
}

// Without a fence object the universe's own x stands for the barrier line.
float FenceX(const UniverseManager& universe) {
  return universe.fence ? universe.fence->transform().position().x : universe.transform().position().x;
}

// A mesh group's mark over each of its walkers has a shape of its own as well as its colour, so a
// player who cannot tell the colours apart still sees which walkers belong together: a ball, a
// square, a diamond, a bar across, a bar along, two balls, two squares (seen from the high camera).
void MarkGroup(host::GameObject& indicator, int group, host::Color colour) {
  std::vector<host::MeshRenderer*> marks = indicator.GetComponentsInChildren<host::MeshRenderer>(true);
  if (marks.empty()) return;
  // Shapes repeat after seven groups: group 7 is a ball again, like group 0, and only its colour
  // differs.
  const int shape = group % 7;
  // A pair needs a second mark renderer; with just one, groups 5 and 6 show a single ball or
  // square.
  const bool twin = shape >= 5 && marks.size() > 1;
  for (size_t i = 0; i < marks.size(); ++i) {
    host::MeshRenderer& mark = *marks[i];
    mark.material().SetColor(host::MaterialProperty::kColor, colour);
    host::Transform& t = mark.gameObject().transform();
    if (i > 0) mark.gameObject().SetActive(twin);
    const bool round = shape == 0 || shape == 5;
    mark.SetShape(round ? host::PrimitiveShape::Sphere : host::PrimitiveShape::Box);
    mark.SetSize(shape == 3 || shape == 4 ? host::Vec3{0.5f, 0.12f, 0.14f} : host::Vec3{0.24f, 0.24f, 0.24f});
    // The turn makes new shapes from the same boxes: 45 degrees turns the square into a diamond,
    // 90 degrees turns the bar across into the bar along.
    t.SetLocalEulerAngles({0.0f, shape == 2 ? 45.0f : shape == 4 ? 90.0f : 0.0f, 0.0f});
    // The twin sits beside the first mark; the first moves aside to make room.
    if (i == 0) mark.SetCenter({twin ? -0.16f : 0.0f, 0.0f, 0.0f});
    if (i > 0) mark.SetCenter({0.16f, 0.0f, 0.0f});
  }
}

}  // namespace

void EnemyController::Awake() {
  // Passing true includes inactive children, so parts that are switched off at this moment are
  // found as well.
  animator_ = gameObject().GetComponentInChildren<host::Animator>(true);
  collider_ = gameObject().GetComponent<host::BoxCollider>();
  body_ = gameObject().GetComponentInChildren<host::SkinnedMeshRenderer>(true);
  // A walker is a figure of several skinned parts: its paint, flash and dissolve act on all of them.
  bodyParts_.clear();
  for (host::SkinnedMeshRenderer* part : gameObject().GetComponentsInChildren<host::SkinnedMeshRenderer>(true))
    bodyParts_.emplace_back(part);
}

host::Animator* EnemyController::animator() const { return animator_.get(); }
host::BoxCollider* EnemyController::boxCollider() const { return collider_.get(); }
host::SkinnedMeshRenderer* EnemyController::body() const { return body_.get(); }

// The three sizes are the collider's, scaled to the world. Without a collider they are 0, so
// barrier contact is then judged by the enemy's x alone and the hit effect sits at its y.
float EnemyController::Depth() const { return collider_ ? collider_->size.z * transform().lossyScale().z : 0.0f; }
float EnemyController::Width() const { return collider_ ? collider_->size.x * transform().lossyScale().x : 0.0f; }
float EnemyController::Height() const { return collider_ ? collider_->size.y * transform().lossyScale().y : 0.0f; }

void EnemyController::SetBodyFloat(int id, float value) {
  for (const auto& part : bodyParts_)
    if (part) part->SetFloatOnAll(id, value);
}

void EnemyController::PaintBody(host::Color colour) {
  SetBodyColor(host::MaterialProperty::kMaskColorId, colour);
  SetBodyColor(host::MaterialProperty::kEdgeColour2Id, colour);
}

void EnemyController::SetBodyColor(int id, host::Color value) {
  for (const auto& part : bodyParts_)
    if (part) part->SetColorOnAll(id, value);
}

void EnemyController::Start() {
  // Must come first: universe_ is dereferenced on the next line.
  ResolveLinks();
  const UniverseManager& universe = *universe_;
  const int stage = universe.currentStage;
  data = EnemyDataManager::Instance().enemiesData[eClass];

  const int e = static_cast<int>(data.experience);
  const int c = static_cast<int>(data.coins);
  // Integer arithmetic drops fractions, so small rewards grow in steps: 20 experience stays 20 at
  // stage 20 (380 / 400 is 0) and becomes 21 at stage 21.
  experience = e + e * (stage - 1) / 400;
  coins = c + c * (stage - 1) / 500;
  // The class data already carries the selected enemy-damage perk; it applies once.
  damage_ = data.damage + data.damage * static_cast<float>(stage - 1) / 150.0f;
  // Seconds between blows: an attack speed of 2 gives 0.5 s. A speed of zero or less falls back to
  // 1 s, which also avoids a division by zero.
  damageTimeout_ = data.attackSpeed > 0.0f ? 1.0f / data.attackSpeed : 1.0f;
  // The timer starts full, so the first blow or shot comes in the very frame the enemy takes up
  // its attack.
  currentDamageTimeout_ = damageTimeout_;

  // Has to follow the damage calculation, because EquipWeapon hands damage_ on to the weapon.
  if (data.type == EnemyType::ranged) EquipWeapon(weaponClass);

  // Health grows by 1/75 of its base per stage, so 100 becomes 104 at stage 4 and doubles at stage
  // 76.
  maxHp = hp = data.hp + data.hp * static_cast<float>(stage - 1) / 75.0f;
  if (statusBar) statusBar->SetActive(false);
  direction = host::Vec3::forward();
  if (rocketBullet) rocketBullet->SetActive(false);
  if (indicator) {
    int group = 0;
    // The group is the index of the matching colour, the last one if several match, and 0 if none
    // does.
    for (size_t i = 0; i < universe.colorsUnits.size(); ++i)
      if (universe.colorsUnits[i].color == colorMesh) group = static_cast<int>(i);
    MarkGroup(*indicator, group, colorMesh);
  }
  currentMode = CharacterMode::walking;
}

void EnemyController::EquipWeapon(WeaponClass weapon) {
  const host::ObjectTemplate* weaponTemplate = UniverseManager::Instance().GetWeaponTemplateByClass(weapon);
  // With no template the enemy stays unarmed; Update tests wpn_ before it fires.
  if (weaponTemplate == nullptr) return;
  // A gun goes in the right hand and the other weapons in the left; if that hand is not set, the
  // weapon hangs on the enemy itself.
  host::Transform* hand = weapon == WeaponClass::gun ? rightHand.get() : leftHand.get();
  if (hand == nullptr) hand = &transform();
  host::GameObject& copy = host::GameObject::Instantiate(*weaponTemplate, hand);
  wpn_ = copy;
  host::GameObject* bullet = weapon == WeaponClass::rocket  ? rocketBullet.get()
                             : weapon == WeaponClass::rifle ? rifleBullet.get()
                                                            : gunBullet.get();
  if (weapon == WeaponClass::rifle) {
    if (eClass == EnemyClass::weakRifleShooter) copy.transform().SetLocalScale(copy.transform().localScale() * 0.8f);
    if (eClass == EnemyClass::mediumRifleShooter) copy.transform().SetLocalScale(copy.transform().localScale() * 0.65f);
  }
  // Clears any offset the template had, so that the weapon sits exactly at the hand.
  copy.transform().SetLocalPosition({});
  copy.transform().SetLocalRotation(host::Quaternion::identity());
  copy.SetActive(true);
  // A copy may carry both the hero's and the enemy's weapon component; only the enemy's may run
  // here.
  if (auto* heroWeapon = copy.GetComponent<WeaponController>()) heroWeapon->SetEnabled(false);
  if (auto* enemyWeapon = copy.GetComponent<EnemyWeaponController>()) {
    enemyWeapon->SetEnabled(true);
    enemyWeapon->enemy = this;
    enemyWeapon->damage = damage_;
    enemyWeapon->weaponClass = weapon;
    enemyWeapon->currentBullet = bullet;
  }
}

void EnemyController::PlayEffectAt(const host::Ref<host::GameObject>& effect, host::Vec3 position) {
  if (!effect) return;
  effect->transform().SetPosition(position);
  PlayEffect(*effect);
}

void EnemyController::Update() {
  LevelPlayManager* flow = &*flow_;
  if (flow->currentState == LevelPlayState::noupdate || flow->currentState == LevelPlayState::gameover) {
    return;
  }
  if (currentMode == CharacterMode::death) return;
  UniverseManager* universe = &*universe_;

  if (hp <= 0.0f) {
    // Set before the universe is told, so the early return above keeps later frames from reporting
    // the same death again.
    currentMode = CharacterMode::death;
    universe->EnemyDeath(*this, enemyDamageType);
    return;
  }
  const float dt = host::Engine::Current().time().deltaTime();
  const float fenceX = FenceX(*universe);
  host::Transform& t = transform();

  if (currentMode == CharacterMode::pushBack) {
    // A push no longer than the distance the enemy walks in pushBackEffectTime is made in one
    // jump. At speed 2 and 0.5 s that means up to 1 unit; longer pushes glide. After the jump the
    // mode is walking, so an unfrozen enemy also takes its step in this same frame.
    if (pushBackX <= pushBackEffectTime * speedEnemy) {
      host::Vec3 p = t.position();
      t.SetPosition({p.x - pushBackX, p.y, p.z});
      pushBackX = 0.0f;
      currentMode = CharacterMode::walking;
    } else {
      pushTimeout_ += dt;
      const float blend = pushBackEffectTime > 0.0f ? std::min(1.0f, pushTimeout_ / pushBackEffectTime) : 1.0f;
      host::Vec3 p = t.position();
      // Measured from startPos and not from the present x, so rounding does not build up: a push
      // of 3 units stands 1.5 back at half time. Only x is set; y and z stay as they are.
      t.SetPosition({startPos.x - pushBackX * blend, p.y, p.z});
      if (pushTimeout_ >= pushBackEffectTime) {
        pushTimeout_ = 0.0f;
        pushBackX = 0.0f;
        currentMode = CharacterMode::walking;
        // While frozen the walk trigger is left out, since OnUnfreeze sends it.
        if (!isFrozen && animator_) animator_->SetTrigger(walkTriggerAnimHash);
      }
    }
  }

  if (currentMode == CharacterMode::walking && !isFrozen) {
    t.Translate(direction * (dt * speedEnemy));
    const float x = t.position().x;
    if (data.type == EnemyType::ranged && std::fabs(fenceX - x) <= attackRange) {
      if (animator_) animator_->SetTrigger(kIdleTrigger);
      currentMode = CharacterMode::rangeAttacking;
    }
    // Contact is judged a quarter of the depth ahead of the centre: with a depth of 2 and the
    // barrier at x = 0, the enemy stops at about x = -0.5. This test comes after the range test,
    // so at the barrier close attack wins over shooting.
    if (fenceX - (x + 0.25f * Depth()) <= kEpsilon) {
      host::Random& random = universe->rng();
      if (animator_) animator_->SetBool("Fence" + std::to_string(random.Range(1, 4)), true);
      // An enemy can arrive more than once, for instance after a knock-back or a freeze; the check
      // keeps it from being listed twice.
      if (!flow->IsAttacking(gameObject())) flow->listOfEnemiesAttackingFence.emplace_back(gameObject());
      currentMode = CharacterMode::attacking;
      if (animator_) animator_->SetTrigger(kIdleTrigger);
    }
  }

  if (currentMode == CharacterMode::rangeAttacking) {
    currentDamageTimeout_ += dt;
    if (currentDamageTimeout_ >= damageTimeout_) {
      currentDamageTimeout_ = 0.0f;
      if (animator_) {
        animator_->SetTrigger(weaponClass == WeaponClass::rocket  ? kRocketTrigger
                              : weaponClass == WeaponClass::rifle ? kRifleTrigger
                                                                  : kGunTrigger);
      }
      // Without a weapon the shooting animation still plays, but nothing is fired.
      if (wpn_) {
        if (auto* weapon = wpn_->GetComponent<EnemyWeaponController>()) weapon->Fire();
      }
      if (animator_) animator_->SetTrigger(kIdleTrigger);
    }
  } else if (currentMode == CharacterMode::attacking) {
    currentDamageTimeout_ += dt;
    if (currentDamageTimeout_ >= damageTimeout_) {
      const host::Vec3 p = t.position();
      // Close attacks take damage_ straight off the barrier, while ranged ones leave the damage to
      // the weapon's shot.
      universe->DealDamage(damage_, p);
      PlayEffectAt(fenceDamageEffect, {fenceX, p.y + 0.5f * Height(), p.z});
      currentDamageTimeout_ = 0.0f;
      soundManager_->barrierSoundController().EnemyHitBarrier();
    }
  }
}

void EnemyController::GetDamage(float damage, PlayerDamageType damageType) {
  // Hits after the fatal one are ignored, so the damage type reported with the death is that of
  // the hit that killed.
  if (hp <= 0.0f) return;
  SetBodyColor(kLuminanceColor, host::Color::grey());
  // Without this, the timer of an earlier hit would turn the body black before the new flash had
  // lasted its 0.1 s.
  flashTween_.Kill();
  flashTween_ = host::Engine::Current().tweens().DelayedCall(0.1f, [this] { SetBodyColor(kLuminanceColor, host::Color::black()); });
  flashTween_.SetLink(*this);

  // Health may drop below zero. Death is not handled here but by Update, so it waits while the
  // level flow is paused.
  hp -= damage;
  UpdateHPBar();
  universe_->DeathsCount(*this, damageType);
  // Only weapon hits show damageEffect and push the enemy back; a rocket in the hero's hand leaves
  // out the effect but not the push.
  if (damageType == PlayerDamageType::weapon) {
    const PlayerController* hero = &*hero_;
    const bool rocketInHand = hero->currentWeapon && hero->currentWeapon->weaponClass == WeaponClass::rocket;
    if (!rocketInHand && damageEffect) damageEffect->Play();
    const float push = GameData::Instance().gameObjects().Ammo().PushBackForceBoost();
    if (push > kEpsilon) PushedBy(push);
  }
  enemyDamageType = damageType;
}

void EnemyController::Die(PlayerDamageType dmgType) {
  CancelFreeze();
  // Set after CancelFreeze, so death stands whatever mode that call leaves, and before the
  // activity check, so an inactive enemy is marked dead too.
  currentMode = CharacterMode::death;
  if (!gameObject().activeInHierarchy()) return;
  if (deathRoutine_) StopRoutine(deathRoutine_);
  deathRoutine_ = StartRoutine(DeathSequence(dmgType));
}

host::Routine EnemyController::DeathSequence(PlayerDamageType dmgType) {
  speedEnemy = 0.0f;
  UniverseManager* universe = &*universe_;
  if (animator_) {
    // A grenade death comes before the others. Otherwise the first three class values, when no
    // more than 1.4 units short of the universe's x, play one of three deaths near the fence, and
    // the rest fall as if shot.
    if (dmgType == PlayerDamageType::abilitygrenade || dmgType == PlayerDamageType::abilityempgrenade) {
      animator_->SetTrigger(kDeathByGrenadeTrigger);
    } else if (static_cast<int>(eClass) < 3 &&
               transform().position().x >= universe->transform().position().x - 1.4f) {
      animator_->SetTrigger("DeathNearFence" + std::to_string(universe->rng().Range(1, 4)));
    } else {
      animator_->SetTrigger(kDeathByGunTrigger);
    }
  }
  // Gives the animator time to enter the death state, whose length is read next.
  co_await host::Wait(0.3f);

  const float length = animator_ ? animator_->GetCurrentStateLength(layerIndex) : 0.0f;
  if (shadow) shadow->SetActive(false);
  // Rounded half to even: (L + 1) / 0.03 steps of 0.03 s dissolve the body over about L + 1 seconds.
  const int steps = static_cast<int>(std::nearbyint((length + 1.0f) / 0.03f));
  // For a length of 2 s this makes 100 steps over 3 s, with the level rising from 0 to 0.99. Even
  // a length of 0 gives 33 steps, so the division is sound.
  for (int i = 0; i < steps; ++i) {
    SetBodyFloat(kLevel, static_cast<float>(i) / static_cast<float>(steps));
    co_await host::Wait(0.03f);
  }
  // The object is switched off, not destroyed, so ResetToDefaults can bring it back.
  gameObject().SetActive(false);
}

void EnemyController::OnUnfreeze() {
  if (animator_) {
    animator_->SetBool(kDisableBool, false);
    animator_->SetTrigger(walkTriggerAnimHash);
  }
  // An enemy that was attacking also returns to walking; its next Update finds the barrier or its
  // range again and resumes the attack.
  currentMode = CharacterMode::walking;
}

void EnemyController::ResetToDefaults() {
  BeginNewLife();
  // A dissolve still running would go on raising the level and finally switch the revived enemy
  // off.
  if (deathRoutine_) StopRoutine(deathRoutine_);
  deathRoutine_ = {};
  deathBooked = false;
  currentMode = CharacterMode::walking;
  // The values worked out in Start are kept, so the stage growth is not computed again here.
  hp = maxHp;
  direction = host::Vec3::forward();
  pushTimeout_ = 0.0f;
  pushBackX = 0.0f;
  // Full again, as in Start, so the first blow of the new life comes without delay.
  currentDamageTimeout_ = damageTimeout_;
  enemyDamageType = PlayerDamageType::none;
  if (collider_) collider_->SetEnabled(true);
  gameObject().SetActive(true);
  // Level 0 makes the body whole again after a dissolve.
  SetBodyFloat(kLevel, 0.0f);
  if (shadow) shadow->SetActive(true);
  // A body that died stands up again: the animation starts afresh, with no freeze or barrier flag.
  if (animator_) {
    animator_->Rebind();
    animator_->SetBool(kDisableBool, false);
  }
  UpdateHPBar();
}

// Shows the group: its mark appears and the body takes the group's colour, with the mask turned
// white. TurnOffColor reverses this and gives the mask the enemy's own colour back.
void EnemyController::TurnOnColor() {
  if (indicator) indicator->SetActive(true);
  SetBodyColor(kColor, colorMesh);
  SetBodyColor(kMaskColor, host::Color::white());
}

void EnemyController::TurnOffColor() {
  if (indicator) indicator->SetActive(false);
  SetBodyColor(kColor, host::Color::white());
  SetBodyColor(kMaskColor, color);
}

}  // namespace vexa
