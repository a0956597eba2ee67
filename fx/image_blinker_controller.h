// Makes a picture breathe: its opacity swings between 1 and `minAlpha`, `blinkFrequency` times a
// second there and back, on the game clock.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class ImageBlinkerController : public host::Behaviour {
 public:
  float minAlpha = 0.0f;
  float blinkFrequency = 1.0f;

  void Update() override;
};

}  // namespace vexa
