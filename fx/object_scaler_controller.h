// A scale pulse for buttons and popups: the object grows to (x, y) and shrinks back to its normal
// size, both in the up-scale time. A new pulse replaces a running one, so pulses never stack.
#pragma once

#include "host/behaviour.h"
#include "host/tween.h"

namespace vexa {

class ObjectScalerController : public host::Behaviour {
 public:
  // Pulses (0.1 s, 1.08 by 1.1) each time the object is enabled.
  bool activateOnEnable = false;

  void OnEnable() override;

  // `downscaleTime` does not change the pulse: the way back takes `upscaleTime` as well.
  void ForceScaleFX(float upscaleTime, float downscaleTime, float x, float y);

 private:
  host::Sequence pulse_;
};

}  // namespace vexa
