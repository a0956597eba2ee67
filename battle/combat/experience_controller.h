// The experience sphere a kill drops (the universe's `expSphere` template): a pure visual, since the
// reward is booked at the kill. It bounces for a moment, then flies into the hero and bursts there.
#pragma once

#include "host/behaviour.h"
#include "host/random.h"

namespace vexa {

class ExperienceController : public host::Behaviour {
 public:
  float movementSpeed = 10.0f;
  float pingPongDuration = 2.0f;

  void Update() override;

  bool bouncing() const { return pingPong_; }
  static host::Random& rng();

 private:
  bool pingPong_ = true;
  float pingPongTime_ = 0.0f;
};

}  // namespace vexa
