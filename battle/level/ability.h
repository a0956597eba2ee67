// The hero's four placed abilities, one per HUD button.
#pragma once

#include <cstdint>

namespace vexa {

enum class Ability : int32_t { ram = 0, empfield = 1, airsupport = 2, grenade = 3 };

}  // namespace vexa
