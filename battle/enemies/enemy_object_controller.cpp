/*
 * Keeps what ordinary enemies and bosses share: the health bar, knock-backs and timed freezes.
 * ResolveLinks must run first, since Frozen works through the universe link. PushedBy only records
 * a push and switches the mode; the glide follows from that mode in the update of each kind.
 * Frozen passes on the hit, then schedules its own end, tied to the life counter that BeginNewLife
 * advances.
 */
#include "battle/enemies/enemy_object_controller.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/animator.h"
#include "host/image.h"

namespace vexa {

void EnemyObjectController::ResolveLinks() {
  flow_.Resolve(*this);
  hero_.Resolve(*this);
  soundManager_.Resolve(*this);
  universe_.Resolve(*this);
}

void EnemyObjectController::UpdateHPBar() {
  // kEpsilon is the smallest positive float, so the second test means health above zero: the bar
  // shows at 40 of 100, but not at 100 or 0.
  const bool damaged = maxHp > hp && hp >= kEpsilon;
  if (statusBar) statusBar->SetActive(damaged);
  if (!damaged || maxHp <= 0.0f) return;
  const float fill = hp / maxHp;
  if (armorBar) armorBar->SetFillAmount(fill);
  if (armorFill) {
    const host::Vec3 scale = armorFill->localScale();
    armorFill->SetLocalScale({fill, scale.y, scale.z});
  }
}

void EnemyObjectController::PushedBy(float distance) {
  if (currentMode == CharacterMode::jumping || IgnoresEffects()) return;
  // Pushes add up while the start point moves to the current position; the sign of the distance is
  // dropped.
  pushBackX += std::fabs(distance);
  startPos = transform().position();
  currentMode = CharacterMode::pushBack;
  if (auto* enemy = dynamic_cast<EnemyController*>(this)) {
    if (auto* animator = enemy->animator()) animator->ResetParametersExcept({"WalkSpeed"});
  }
}

void EnemyObjectController::Frozen(float frozenTime, float damage, PlayerDamageType dmgType) {
  if (IgnoresEffects()) return;
  if (dmgType == PlayerDamageType::abilityempgrenade) universe_->statsEMPGrenadesHits += 1;
  if (dmgType == PlayerDamageType::abilityempfield) universe_->statsEMPFieldHits += 1;
  OnFreezeStart();
  universe_->DamageEnemy(gameObject(), damage, dmgType);
  isFrozen = true;
  // A newer freeze replaces the pending end of an older one.
  freezeTween_.Kill();
  // Captured by value so the callback can tell a reused object: a freeze begun in life 3 does
  // nothing once life_ is 4.
  const int life = life_;
  freezeTween_ = host::Engine::Current().tweens().DelayedCall(frozenTime, [this, life] {
    if (life != life_) return;
    isFrozen = false;
    // Health gone or dying: the freeze ends with nothing to wake up.
    if (IsDead()) return;
    OnUnfreeze();
  });
  freezeTween_.SetLink(*this);
}

void EnemyObjectController::CancelFreeze() {
  freezeTween_.Kill();
  freezeTween_ = host::Tween();
}

void EnemyObjectController::BeginNewLife() {
  CancelFreeze();
  life_ += 1;
  isFrozen = false;
}

}  // namespace vexa
