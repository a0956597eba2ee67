#include "audio/enemy_sound_controller.h"

namespace vexa {

// Silent until the clips are wired.
void EnemySoundController::CriticalHit() {}
void EnemySoundController::GunShot() {}
void EnemySoundController::RifleShot() {}
void EnemySoundController::RocketShot() {}
void EnemySoundController::RocketExplosion() {}

}  // namespace vexa
