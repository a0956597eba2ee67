// The one owner of the game's sound effects, kept across scene loads, and the way to every sound
// controller on its object. Until the audio sources are wired it plays nothing: every operation below
// is the silent form, in one place (sound_manager.cpp), so the battle and the menus can already call it.
#pragma once

#include <string_view>

#include "audio/sound_category.h"
#include "host/resources.h"
#include "host/singleton.h"
#include "host/vec3.h"

namespace vexa {

class BarrierSoundController;
class EnemySoundController;
class LevelSoundController;
class MenuSoundController;
class MusicController;
class PlayerSoundController;
class SpeechSoundController;

class SoundManager : public host::Singleton<SoundManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SoundManager";

  void Awake() override;
  void Start() override;

  void Play(const host::ClipHandle& clip, SoundCategory category, host::Vec3 position = {}, float pitch = 1.0f,
            bool loop = false, float stereo = 0.0f);
  bool IsPlaying(const host::ClipHandle& clip, SoundCategory category) const;
  bool IsPlayingCategory(SoundCategory category) const;
  void Stop(const host::ClipHandle& clip, SoundCategory category);
  void Stop(SoundCategory category);
  void SetVolume(float volume, SoundCategory category);
  void SetPitch(float pitch, SoundCategory category);
  int PlayPosition(const host::ClipHandle& clip, SoundCategory category) const;
  void SetPosition(const host::ClipHandle& clip, int position, SoundCategory category);
  void Pause(bool pause, SoundCategory category);

  // The controllers on this object (added on creation when the scene did not put them there).
  BarrierSoundController& barrierSoundController() const { return *barrier_; }
  EnemySoundController& enemySoundController() const { return *enemy_; }
  LevelSoundController& levelSoundController() const { return *level_; }
  MenuSoundController& menuSoundController() const { return *menu_; }
  MusicController& musicController() const { return *music_; }
  PlayerSoundController& playerSoundController() const { return *player_; }
  SpeechSoundController& speechSoundController() const { return *speech_; }

 private:
  template <class T>
  T* Own();

  BarrierSoundController* barrier_ = nullptr;
  EnemySoundController* enemy_ = nullptr;
  LevelSoundController* level_ = nullptr;
  MenuSoundController* menu_ = nullptr;
  MusicController* music_ = nullptr;
  PlayerSoundController* player_ = nullptr;
  SpeechSoundController* speech_ = nullptr;
};

}  // namespace vexa
