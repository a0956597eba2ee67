/*
 * Sends shots straight to PlayClip but consults the sound manager before a click.
 */
#include "audio/gun_sound_controller.h"

#include "audio/sound_manager.h"

namespace vexa {

void GunSoundController::Shoot() { PlayClip(shootAudioClip); }

void GunSoundController::NoAmmo() {
  const SoundManager* manager = SoundManager::TryInstance();
  // The Weapon category is searched whatever category this controller plays in; without a manager
  // the check is passed over.
  if (manager && noAmmoAudioClip && manager->IsPlaying(noAmmoAudioClip, SoundCategory::Weapon)) return;
  PlayClip(noAmmoAudioClip);
}

}  // namespace vexa
