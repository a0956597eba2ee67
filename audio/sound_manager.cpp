#include "audio/sound_manager.h"

#include "audio/barrier_sound_controller.h"
#include "audio/enemy_sound_controller.h"
#include "audio/level_sound_controller.h"
#include "audio/menu_sound_controller.h"
#include "audio/music_controller.h"
#include "audio/player_sound_controller.h"
#include "audio/speech_sound_controller.h"
#include "host/game_object.h"

namespace vexa {

template <class T>
T* SoundManager::Own() {
  if (T* found = gameObject().GetComponent<T>()) return found;
  return &gameObject().AddComponent<T>();
}

void SoundManager::Awake() {
  // Every controller is reachable from the first call on, also when the scene set none.
  barrier_ = Own<BarrierSoundController>();
  enemy_ = Own<EnemySoundController>();
  level_ = Own<LevelSoundController>();
  menu_ = Own<MenuSoundController>();
  music_ = Own<MusicController>();
  player_ = Own<PlayerSoundController>();
  speech_ = Own<SpeechSoundController>();
}

void SoundManager::Start() { host::GameObject::DontDestroyOnLoad(gameObject()); }

// Silent until the audio sources are wired: nothing plays, so nothing is playing, stopped or moved.
void SoundManager::Play(const host::ClipHandle& /*clip*/, SoundCategory /*category*/, host::Vec3 /*position*/,
                        float /*pitch*/, bool /*loop*/, float /*stereo*/) {}
bool SoundManager::IsPlaying(const host::ClipHandle& /*clip*/, SoundCategory /*category*/) const { return false; }
bool SoundManager::IsPlayingCategory(SoundCategory /*category*/) const { return false; }
void SoundManager::Stop(const host::ClipHandle& /*clip*/, SoundCategory /*category*/) {}
void SoundManager::Stop(SoundCategory /*category*/) {}
void SoundManager::SetVolume(float /*volume*/, SoundCategory /*category*/) {}
void SoundManager::SetPitch(float /*pitch*/, SoundCategory /*category*/) {}
int SoundManager::PlayPosition(const host::ClipHandle& /*clip*/, SoundCategory /*category*/) const { return 0; }
void SoundManager::SetPosition(const host::ClipHandle& /*clip*/, int /*position*/, SoundCategory /*category*/) {}
void SoundManager::Pause(bool /*pause*/, SoundCategory /*category*/) {}

}  // namespace vexa
