// Easing curves for tweens: each maps progress 0..1 to eased progress with f(0) = 0 and f(1) = 1.
// Linear is the default wherever a feature names no curve.
#pragma once

namespace vexa::host {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine };

float Evaluate(Ease ease, float t);

}  // namespace vexa::host
