/*
 * Hands a controller's clips to the shared sound manager, filed under soundCategory as it stands
 * at the call.
 */
#include "audio/sound_controller_base.h"

#include "audio/sound_manager.h"

namespace vexa {

void SoundControllerBase::PlayClip(const host::ClipHandle& clip, float pitch, bool loop, float stereo) {
  if (!clip) return;
  // With no manager the request is dropped; {} passes a default position.
  if (SoundManager* manager = SoundManager::TryInstance()) manager->Play(clip, soundCategory, {}, pitch, loop, stereo);
}

void SoundControllerBase::StopClip(const host::ClipHandle& clip) {
  if (!clip) return;
  if (SoundManager* manager = SoundManager::TryInstance()) manager->Stop(clip, soundCategory);
}

}  // namespace vexa
