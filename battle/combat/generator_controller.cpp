/*
 * Tints all child renderers: above 0.2 the colour is set once for each reported value, while at
 * 0.2 or less Update takes over and repaints them every frame.
 */
#include "battle/combat/generator_controller.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "host/renderer.h"

namespace vexa {

void GeneratorController::SetColor(host::Color color) {
  for (host::Renderer* renderer : gameObject().GetComponentsInChildren<host::Renderer>(true)) {
    renderer->SetColorOnAll(kMaskColor, color);
  }
}

void GeneratorController::UpdateGeneratorColor(float value) {
  if (value <= 0.2f) {
    isBlinking_ = true;
    return;
  }
  isBlinking_ = false;
  SetColor(colorOverEnergy.Evaluate(value));
}

void GeneratorController::Update() {
  if (!isBlinking_) return;
  // PingPong climbs to 1 and falls back, so a blink takes two seconds: at 1.5 s the gradient is
  // read at 0.5.
  SetColor(criticalColor.Evaluate(host::Mathf::PingPong(static_cast<float>(host::Engine::Current().time().time()), 1.0f)));
}

}  // namespace vexa
