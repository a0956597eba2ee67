// How a reload ended: the bar filled by itself (or the penalty wait ran out), a tap outside the hot
// zone, or a tap inside it. The hero, the weapons and the reload bar all speak it.
#pragma once

#include <cstdint>

namespace vexa {

enum class ReloadResult : int32_t { complete = 0, failed = 1, hot = 2 };

}  // namespace vexa
