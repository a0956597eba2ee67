/*
 * Ties an object's visibility to an animator state through one shared flag.
 */
#include "menu/idle_state_machine.h"

#include "host/animator.h"
#include "host/game_object.h"

namespace vexa {

void IdleStateMachine::OnStateEnter(host::Animator& animator, const host::AnimatorStateInfo&, int) {
  // Entering with the flag already set, as when resting in idle, hides nothing.
  if (!animator.GetBool(kIdleFlag)) {
    animator.SetBool(kIdleFlag, true);
    animator.gameObject().SetActive(false);
  }
}

void IdleStateMachine::OnStateExit(host::Animator& animator, const host::AnimatorStateInfo&, int) {
  if (animator.GetBool(kIdleFlag)) animator.gameObject().SetActive(true);
}

}  // namespace vexa
