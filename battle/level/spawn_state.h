// Where the spawner stands in a stage: releasing a wave, waiting for the next, bringing in the
// bosses, or done (the stage ends when the field is empty).
#pragma once

#include <cstdint>

namespace vexa {

enum class SpawnState : int32_t { spawningWave = 0, idle = 1, wavesSpawningComplete = 2, spawningComplete = 3 };

}  // namespace vexa
