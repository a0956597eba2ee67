#include "audio/barrier_sound_controller.h"

namespace vexa {

// Silent until the clips are wired.
void BarrierSoundController::EnemyHitBarrier() {}
void BarrierSoundController::BarrierFall() {}

}  // namespace vexa
