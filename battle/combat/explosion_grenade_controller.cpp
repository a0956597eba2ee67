/*
 * Takes damage and radius from the game data and on landing plays the explosion, splashes the
 * enemies through the universe and shakes the camera. All its work is done in that one call, so
 * Land answers false and the base class hides the object at once.
 */
#include "battle/combat/explosion_grenade_controller.h"

#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "host/game_object.h"

namespace vexa {

void ExplosionGrenadeController::Start() {
  const ExplosionGrenadesGameData& record = GameData::Instance().gameObjects().ExplosionGrenades();
  damage = record.Damage();
  radius = record.DamageRadius();
  IgnoreBarrier();
  if (!flying()) gameObject().SetActive(false);
}

bool ExplosionGrenadeController::Land() {
  const host::Vec3 at = transform().position();
  PlayAt(EffectExplosion, at);
  if (UniverseManager* universe = UniverseManager::TryInstance()) {
    universe->SplashDamageForEnemy(radius, damage, PlayerDamageType::abilitygrenade, at, false);
    if (universe->mainCameraController) universe->mainCameraController->Shake(0.2f, 0.6f, 3);
  }
  return false;
}

}  // namespace vexa
