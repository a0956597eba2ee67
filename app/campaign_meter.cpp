#include "app/campaign_meter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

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
  std::unordered_set<const host::GameObject*> present;
  auto visit = [&](const host::Ref<host::GameObject>& ref, bool boss) {
    if (!ref) return;
    const auto* object = ref->GetComponent<EnemyObjectController>();
    if (object == nullptr) return;
    const host::GameObject* key = ref.get();
    present.insert(key);
    const float hp = std::max(0.0f, object->hp);
    anyAlive = anyAlive || hp > 0.0f;
    auto it = seen_.find(key);
    if (it != seen_.end() && it->second.life != object->life()) {
      // A pooled enemy in a new life: the old life was killed.
      dealt += it->second.hp;
      seen_.erase(it);
      it = seen_.end();
    }
    // An enemy shows at its full health (it may be hit in its first frame); before it is set up it has none.
    if (it == seen_.end()) {
      it = seen_.emplace(key, Seen{object->life(), object->maxHp > 0.0f ? object->maxHp : hp, object->maxHp, false}).first;
    }
    Seen& seen = it->second;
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
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (present.count(it->first) == 0) {
      dealt += it->second.hp;
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }

  phase.damage += dealt;
  if (anyAlive) phase.seconds += seconds;
  if (lastBarrier_ >= 0.0f) phase.barrierDamage += std::max(0.0f, lastBarrier_ - universe->fenceHP);
  lastBarrier_ = universe->fenceHP;
}

}  // namespace vexa::app
