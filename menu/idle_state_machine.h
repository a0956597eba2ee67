// The behaviour on the final "idle" state of a lock panel's unlock animation: reaching the state
// hides the lock panel once the animation was started (its "isIdle" flag cleared); leaving the
// state shows the panel again.
#pragma once

#include <string_view>

#include "host/animator_controller.h"

namespace vexa {

class IdleStateMachine : public host::StateBehaviour {
 public:
  static constexpr std::string_view kIdleFlag = "isIdle";

  void OnStateEnter(host::Animator& animator, const host::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateExit(host::Animator& animator, const host::AnimatorStateInfo& state, int layerIndex) override;
};

}  // namespace vexa
