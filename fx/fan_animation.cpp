#include "fx/fan_animation.h"

#include <algorithm>

#include "host/engine.h"
#include "host/transform.h"

namespace vexa {

void FanAnimation::HellMode(float force, float time) {
  initialForce_ = force;
  currentForce_ = 0.0f;
  dt_ = time;
  hellTime_ = time;
}

void FanAnimation::Update() {
  const float frame = host::Engine::Current().time().deltaTime();
  if (dt_ > 0.0f) {
    // The time is counted down first, so the last frame of the rise reaches the full force.
    dt_ -= frame;
    currentForce_ = 1.0f - std::max(dt_, 0.0f) / hellTime_;
  } else if (currentForce_ > 0.0f) {
    currentForce_ -= currentForce_ * 0.5f * frame;
    // The decay never reaches zero by itself; a ten-thousandth of the spin-up is none.
    if (currentForce_ < 1e-4f) currentForce_ = 0.0f;
  }
  transform().Rotate(host::Vec3::up(), currentSpeed() * frame);
}

}  // namespace vexa
