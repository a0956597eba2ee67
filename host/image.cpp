/*
 * Limits the fill fraction, testing NaN first because std::clamp cannot order it.
 */
#include "host/image.h"

#include <algorithm>
#include <cmath>

namespace vexa::host {

void Image::SetFillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace vexa::host
