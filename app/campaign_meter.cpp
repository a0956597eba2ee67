#include "app/campaign_meter.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/universe_manager.h"
#include "config/enemy_data.h"
#include "config/enemy_type.h"
#include "host/game_object.h"
#include "host/transform.h"

namespace vexa::app {

void CampaignMeter::Sample(float seconds) {
  UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return;

  bool bossAlive = false;
  for (const auto& ref : universe->bossObjects) {
    const auto* boss = ref ? ref->GetComponent<BossController>() : nullptr;
    bossAlive = bossAlive || (boss != nullptr && boss->hp > 0.0f);
  }
  // The frame a boss dies in still belongs to its fight.
  Phase& phase = bossAlive || bossWasAlive_ ? bosses_ : waves_;
  bossWasAlive_ = bossAlive;
  const float fenceX = universe->fence ? universe->fence->transform().position().x
                                       : universe->transform().position().x;

  // Health lost since the last frame by everything still on the field; whatever left the field
  // since was killed, so the health it had left was dealt too.
  float dealt = 0.0f;
  bool anyAlive = false;
  std::vector<bool> present(seen_.size(), false);
  auto visit = [&](const host::Ref<host::GameObject>& ref, bool boss) {
    if (!ref) return;
    const auto* object = ref->GetComponent<EnemyObjectController>();
    if (object == nullptr) return;
    const float hp = std::max(0.0f, object->hp);
    anyAlive = anyAlive || hp > 0.0f;
    // A handle to a destroyed object reads as absent, so an object made where a killed one lay is new.
    size_t index = 0;
    while (index < seen_.size() && seen_[index].object.get() != ref.get()) ++index;
    if (index < seen_.size() && seen_[index].life != object->life()) {
      // A pooled enemy in a new life: the old life was killed.
      dealt += seen_[index].hp;
      seen_[index] = Seen{ref, object->life(), object->maxHp > 0.0f ? object->maxHp : hp, object->maxHp, false};
    }
    // An enemy shows at its full health (it may be hit in its first frame); before it is set up it has none.
    if (index == seen_.size()) {
      seen_.push_back(Seen{ref, object->life(), object->maxHp > 0.0f ? object->maxHp : hp, object->maxHp, false});
      present.push_back(false);
    }
    present[index] = true;
    Seen& seen = seen_[index];
    if (seen.maxHp != object->maxHp) {
      // Set up since the last frame (an enemy spawned gets its health on its first frame, and may be hit in
      // it): it starts from its full health.
      seen.hp = std::max(0.0f, object->maxHp);
      seen.maxHp = object->maxHp;
    }
    dealt += std::max(0.0f, seen.hp - hp);
    seen.hp = hp;
    if (boss || seen.arrivalTaken || object->maxHp <= 0.0f) return;
    const auto* enemy = ref->GetComponent<EnemyController>();
    if (enemy == nullptr || enemy->speedEnemy <= 0.0f) return;
    seen.arrivalTaken = true;
    const float distance = std::fabs(fenceX - ref->transform().position().x);
    const float reach = enemy->data.type == EnemyType::ranged ? enemy->attackRange : 0.0f;
    arrivalSum_ += std::max(0.0f, distance - reach) / enemy->speedEnemy;
    ++arrivals_;
  };
  for (const auto& ref : universe->enemiesObject) visit(ref, false);
  for (const auto& ref : universe->bossObjects) visit(ref, true);
  // Whatever left the field since the last frame was killed: the health it had left was dealt too.
  size_t kept = 0;
  for (size_t i = 0; i < seen_.size(); ++i) {
    if (!present[i]) {
      dealt += seen_[i].hp;
      continue;
    }
    if (kept != i) seen_[kept] = std::move(seen_[i]);
    ++kept;
  }
  seen_.resize(kept);

  phase.damage += dealt;
  if (anyAlive) phase.seconds += seconds;
  if (lastBarrier_ >= 0.0f) phase.barrierDamage += std::max(0.0f, lastBarrier_ - universe->fenceHP);
  lastBarrier_ = universe->fenceHP;
}

}  // namespace vexa::app
