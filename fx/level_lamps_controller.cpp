/*
 * Runs down the hell mode and delay timers each frame, then lets the delay and a dice roll decide
 * whether one random lamp is asked to flicker. Hell mode skips both gates.
 */
#include "fx/level_lamps_controller.h"

#include <cmath>

#include "fx/level_lamp_blink_fx.h"
#include "fx/effect_random.h"
#include "host/engine.h"
#include "host/game_object.h"

namespace vexa {

void LevelLampsController::Awake() { rnd_ = EffectRandom(*this); }

void LevelLampsController::HellMode(float seconds) { hellTime_ = seconds; }

void LevelLampsController::Update() {
  if (isHeld && isHeld()) return;
  const float frame = host::Engine::Current().time().deltaTime();
  if (hellTime_ > 0.0f) hellTime_ -= frame;
  if (dt_ > 0.0f) dt_ -= frame;
  if (!(hellTime_ > 0.0f)) {
    if (dt_ > 0.0f) return;
    // The draw is 0 to 99, so a probability of 1 passes on 0 and 1.
    if (rnd_.Range(0, 100) > blinkProbability) return;
  }
  if (levelLamps.empty()) return;
  host::GameObject* lamp = levelLamps[rnd_.Below(static_cast<uint32_t>(levelLamps.size()))].get();
  LevelLampBlinkFX* blink = lamp ? lamp->GetComponent<LevelLampBlinkFX>() : nullptr;
  // Leaves without setting a new delay, so the next frame may try again.
  if (blink == nullptr || blink->IsActive()) return;
  blink->SetActive(true);
  dt_ = static_cast<float>(rnd_.Range(static_cast<int>(std::lround(minDelay * 100.0f)), static_cast<int>(std::lround(maxDelay * 100.0f)))) /
        100.0f;
}

}  // namespace vexa
