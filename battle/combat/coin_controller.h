// The token coin a kill drops (the universe's `coin` template): a pure visual, since the reward is
// booked at the kill. It bounces for a moment, then rises and shrinks away.
#pragma once

#include "host/behaviour.h"
#include "host/random.h"

namespace vexa {

class CoinController : public host::Behaviour {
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
