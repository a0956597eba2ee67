// The stage fan: turns steadily about its up axis; an ability spins it up (hell mode) to a higher
// speed over a moment, after which it slows back down gradually.
#pragma once

#include <string_view>

#include "host/singleton.h"

namespace vexa {

class FanAnimation : public host::Singleton<FanAnimation> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.FanAnimation";

  // Degrees per second at rest.
  float rotateSpeed = 10.0f;

  void Update() override;

  // Rises linearly to `force` degrees per second more than the rest speed over `time` seconds.
  void HellMode(float force, float time);
  // Degrees per second now.
  float currentSpeed() const { return rotateSpeed + initialForce_ * currentForce_; }

 private:
  float initialForce_ = 0.0f;
  float currentForce_ = 0.0f;
  float dt_ = 0.0f;
  float hellTime_ = 0.0f;
};

}  // namespace vexa
