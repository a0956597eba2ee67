#include "battle/enemies/boss_controller.h"

#include "host/animator.h"
#include "host/game_object.h"

namespace vexa {

host::Routine BossController::BossDeathSequence() {
  // The boss kinds bring their own destruction; the common end is that the boss leaves the field.
  co_await host::NextFrame();
  gameObject().SetActive(false);
}

void BossController::OnUnfreeze() {
  if (auto* animator = gameObject().GetComponentInChildren<host::Animator>(true)) animator->SetEnabled(true);
}

}  // namespace vexa
