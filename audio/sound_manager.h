// The one owner of the game's sound effects, kept across scene loads, and the way to every sound
// controller on its object. Each category plays on its own fixed pool of audio sources, set in the
// scene: a sound takes the first idle source of its category, a full pool drops it, a looped clip
// runs at most once per category, and the effects switch off stops every category at once. Music is
// the music controller's, on sources of its own, and the effects switch leaves it alone.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_category.h"
#include "host/audio_source.h"
#include "host/ref.h"
#include "host/resources.h"
#include "host/singleton.h"
#include "host/vec3.h"

namespace vexa::host {
class AudioMixer;
}

namespace vexa {

class AdrenalineSoundController;
class AirSupportAbilitySoundController;
class BarrierSoundController;
class BatteringRamAbilitySoundController;
class DialogueSoundController;
class DroneSoundController;
class EMPFieldAbilitySoundController;
class EMPGrenadeSoundController;
class EnemySoundController;
class ExplosionGrenadeSoundController;
class GunReloadSoundController;
class GunSoundController;
class LevelSoundController;
class MeshGlassesSoundController;
class MenuSoundController;
class MusicController;
class PlayerSoundController;
class RifleReloadSoundController;
class RifleSoundController;
class RocketReloadSoundController;
class RocketSoundController;
class ShockGunsSoundController;
class SpeechSoundController;

class SoundManager : public host::Singleton<SoundManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SoundManager";
  using Sources = std::vector<host::Ref<host::AudioSource>>;

  // The mixer whose exposed parameters the adrenaline sound drives; set in the scene.
  std::shared_ptr<host::AudioMixer> audioMixer;
  Sources menuSources;
  Sources playerSources;
  Sources weaponSources;
  Sources adrenalineSources;
  Sources speechSources;
  Sources ambientSources;
  Sources enemySources;
  Sources reloadSources;
  Sources shockGunsSources;
  Sources droneSources;
  Sources dialogueSources;
  Sources bossSources;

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
  // The sample position of the last source of the category playing this clip (any clip when the
  // handle is empty), in list order; 0 when none plays.
  int PlayPosition(const host::ClipHandle& clip, SoundCategory category) const;
  void SetPosition(const host::ClipHandle& clip, int position, SoundCategory category);
  void Pause(bool pause, SoundCategory category);

  // The player's two sound settings, kept in the profile (neither setter saves it). Music only
  // stores its value; effects off also stops every category.
  bool MusicEnabled() const;
  void SetMusicEnabled(bool enabled);
  bool SFXEnabled() const;
  void SetSFXEnabled(bool enabled);

  // The controllers on this object (added on creation when the scene did not put them there).
  AdrenalineSoundController& adrenalineSoundController() const { return *adrenaline_; }
  AirSupportAbilitySoundController& airSupportAbilitySoundController() const { return *airSupport_; }
  BarrierSoundController& barrierSoundController() const { return *barrier_; }
  BatteringRamAbilitySoundController& batteringRamAbilitySoundController() const { return *ram_; }
  DialogueSoundController& dialogueSoundController() const { return *dialogue_; }
  DroneSoundController& droneSoundController() const { return *drone_; }
  EMPFieldAbilitySoundController& empFieldAbilitySoundController() const { return *empField_; }
  EMPGrenadeSoundController& empGrenadeSoundController() const { return *empGrenade_; }
  EnemySoundController& enemySoundController() const { return *enemy_; }
  ExplosionGrenadeSoundController& explosionGrenadeSoundController() const { return *explosionGrenade_; }
  GunReloadSoundController& gunReloadSoundController() const { return *gunReload_; }
  GunSoundController& gunSoundController() const { return *gun_; }
  LevelSoundController& levelSoundController() const { return *level_; }
  MeshGlassesSoundController& meshGlassesSoundController() const { return *mesh_; }
  MenuSoundController& menuSoundController() const { return *menu_; }
  MusicController& musicController() const { return *music_; }
  PlayerSoundController& playerSoundController() const { return *player_; }
  RifleReloadSoundController& rifleReloadSoundController() const { return *rifleReload_; }
  RifleSoundController& rifleSoundController() const { return *rifle_; }
  RocketReloadSoundController& rocketReloadSoundController() const { return *rocketReload_; }
  RocketSoundController& rocketSoundController() const { return *rocket_; }
  ShockGunsSoundController& shockGunsSoundController() const { return *shockGuns_; }
  SpeechSoundController& speechSoundController() const { return *speech_; }

 private:
  template <class T>
  T* Own();
  // The category's pool; Undefined (or an unknown value) has none.
  const Sources* SourcesOf(SoundCategory category) const;
  static bool Has(const host::AudioSource& source, const host::ClipHandle& clip);
  std::shared_ptr<const host::AudioClip> ClipFor(const host::ClipHandle& clip);
  // Clips named by a handle with no file (headless content): they keep time and sound of nothing.
  std::map<std::string, std::shared_ptr<const host::AudioClip>, std::less<>> timingClips_;
  bool musicEnabled_ = true;  // without a profile manager
  bool sfxEnabled_ = true;

  AdrenalineSoundController* adrenaline_ = nullptr;
  AirSupportAbilitySoundController* airSupport_ = nullptr;
  BarrierSoundController* barrier_ = nullptr;
  BatteringRamAbilitySoundController* ram_ = nullptr;
  DialogueSoundController* dialogue_ = nullptr;
  DroneSoundController* drone_ = nullptr;
  EMPFieldAbilitySoundController* empField_ = nullptr;
  EMPGrenadeSoundController* empGrenade_ = nullptr;
  EnemySoundController* enemy_ = nullptr;
  ExplosionGrenadeSoundController* explosionGrenade_ = nullptr;
  GunReloadSoundController* gunReload_ = nullptr;
  GunSoundController* gun_ = nullptr;
  LevelSoundController* level_ = nullptr;
  MeshGlassesSoundController* mesh_ = nullptr;
  MenuSoundController* menu_ = nullptr;
  MusicController* music_ = nullptr;
  PlayerSoundController* player_ = nullptr;
  RifleReloadSoundController* rifleReload_ = nullptr;
  RifleSoundController* rifle_ = nullptr;
  RocketReloadSoundController* rocketReload_ = nullptr;
  RocketSoundController* rocket_ = nullptr;
  ShockGunsSoundController* shockGuns_ = nullptr;
  SpeechSoundController* speech_ = nullptr;
};

}  // namespace vexa
