/*
 * Runs a flicker as a routine that switches the renderers under the lamp off and on with random
 * waits between. The routine's handle tells whether a flicker is running, and starting, cancelling
 * and querying go by it.
 */
#include "fx/level_lamp_blink_fx.h"

#include <cmath>

#include "fx/effect_random.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/renderer.h"

namespace vexa {

void LevelLampBlinkFX::Awake() { rnd_ = EffectRandom(*this); }

float LevelLampBlinkFX::Hundredths(float min, float max) {
  // Rounds both bounds to whole hundredths before the draw, whose upper bound is left out: 0.1 to
  // 0.2 gives 0.10 to 0.19.
  return static_cast<float>(rnd_.Range(static_cast<int>(std::lround(min * 100.0f)), static_cast<int>(std::lround(max * 100.0f)))) /
         100.0f;
}

void LevelLampBlinkFX::SetLight(bool on) {
  for (host::Renderer* r : gameObject().GetComponentsInChildren<host::Renderer>(true)) r->SetEnabled(on);
}

bool LevelLampBlinkFX::isLit() const {
  const host::Renderer* r = gameObject().GetComponentInChildren<host::Renderer>(true);
  return r != nullptr && r->enabled();
}

host::Routine LevelLampBlinkFX::Blink(LevelLampBlinkFX& lamp) {
  const int flashes = lamp.rnd_.Range(lamp.minBlinks, lamp.maxBlinks);
  for (int i = 0; i < flashes; ++i) {
    lamp.SetLight(false);
    co_await host::Wait(lamp.Hundredths(lamp.lampMinOffTime, lamp.lampMaxOffTime));
    lamp.SetLight(true);
    co_await host::Wait(lamp.Hundredths(lamp.lampMinOnTime, lamp.lampMaxOnTime));
  }
}

void LevelLampBlinkFX::SetActive(bool active) {
  if (active) {
    if (!IsActive() && isActiveAndEnabled()) fxSequence_ = StartRoutine(Blink(*this));
    return;
  }
  if (IsActive()) StopRoutine(fxSequence_);
  // A cancel can land in a dark phase, so the light is switched back on here.
  SetLight(true);
}

bool LevelLampBlinkFX::IsActive() const { return IsRoutineRunning(fxSequence_); }

}  // namespace vexa
