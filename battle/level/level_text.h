// The four large stage banners.
#pragma once

#include <cstdint>

namespace vexa {

enum class LevelText : int32_t { bossMode = 0, levelStart = 1, levelFailed = 2, levelComplete = 3 };

}  // namespace vexa
