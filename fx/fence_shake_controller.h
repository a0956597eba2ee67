// The barrier's three blocks that wobble under attack and show their damage. A silent shape for now:
// the universe tells it where the barrier was hit; the body is in fence_shake_controller.cpp.
#pragma once

#include "host/behaviour.h"
#include "host/vec3.h"

namespace vexa {

class FenceShakeController : public host::Behaviour {
 public:
  void DamageBarrier(host::Vec3 pos);
};

}  // namespace vexa
