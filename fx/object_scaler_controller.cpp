/*
 * Plays a pulse as two scale tweens in sequence, out to the given size and back to a scale of one.
 */
#include "fx/object_scaler_controller.h"

#include "host/engine.h"
#include "host/transform.h"
#include "host/tween_manager.h"

namespace vexa {

void ObjectScalerController::OnEnable() {
  if (activateOnEnable) ForceScaleFX(0.1f, 0.0f, 1.08f, 1.1f);
}

void ObjectScalerController::ForceScaleFX(float upscaleTime, float /*downscaleTime*/, float x, float y) {
  host::TweenManager& tweens = host::Engine::Current().tweens();
  // The old pulse must end first, or two sequences would drive the same scale.
  pulse_.Kill();
  host::Transform& t = transform();
  pulse_ = tweens.CreateSequence();
  pulse_.Append(tweens.Scale(t, {x, y, 1.0f}, upscaleTime)).Append(tweens.Scale(t, host::Vec3::one(), upscaleTime));
}

}  // namespace vexa
