/*
 * Subtracts a PingPong of the scaled clock from 1, so a full swing takes 2 * (1 - minAlpha) /
 * blinkFrequency seconds, 2 at the defaults.
 */
#include "fx/image_blinker_controller.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/mathf.h"

namespace vexa {

void ImageBlinkerController::Update() {
  host::Image* image = gameObject().GetComponent<host::Image>();
  if (image == nullptr) return;
  const float t = blinkFrequency * static_cast<float>(host::Engine::Current().time().time());
  image->SetAlpha(1.0f - host::Mathf::PingPong(t, 1.0f - minAlpha));
}

}  // namespace vexa
