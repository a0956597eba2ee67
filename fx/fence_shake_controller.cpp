#include "fx/fence_shake_controller.h"

namespace vexa {

void FenceShakeController::DamageBarrier(host::Vec3 /*pos*/) {
  // Silent shape: the blocks neither wobble nor darken yet.
}

}  // namespace vexa
