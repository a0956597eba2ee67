// One stage lamp's flicker: a few flashes of its light off and on at random lengths, then the lamp
// is free again. Starting it while it runs does nothing, so a flicker always plays out whole.
#pragma once

#include "host/behaviour.h"
#include "host/random.h"
#include "host/routine.h"

namespace vexa {

class LevelLampBlinkFX : public host::Behaviour {
 public:
  float lampMinOffTime = 0.1f;
  float lampMaxOffTime = 0.2f;
  float lampMinOnTime = 0.2f;
  float lampMaxOnTime = 0.3f;
  int minBlinks = 3;
  int maxBlinks = 8;

  void Awake() override;

  // true starts a flicker unless one runs; false cancels it and leaves the light on.
  void SetActive(bool active);
  bool IsActive() const;
  // Whether the lamp's light is showing now.
  bool isLit() const;

 private:
  static host::Routine Blink(LevelLampBlinkFX& lamp);
  void SetLight(bool on);
  // A length in whole hundredths of a second in [min, max).
  float Hundredths(float min, float max);

  host::Random rnd_;
  host::RoutineHandle fxSequence_;
};

}  // namespace vexa
