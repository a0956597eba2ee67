/*
 * Plays each effect on an idle source of its category's pool and announces it with a ClipPlayed
 * event. Starting, stopping, querying and adjusting all reach the pool through SourcesOf and pass
 * over references that yield no source. A playing clip is recognised by its path, so separate
 * handles with one path count as the same sound. Awake fills the controller pointers, and Start
 * then applies the stored settings. Those settings are read from the profile while a profile
 * manager exists and from two local fields otherwise.
 */
#include "audio/sound_manager.h"

#include <typeinfo>

#include "audio/adrenaline_sound_controller.h"
#include "audio/air_support_ability_sound_controller.h"
#include "audio/barrier_sound_controller.h"
#include "audio/battering_ram_ability_sound_controller.h"
#include "audio/dialogue_sound_controller.h"
#include "audio/drone_sound_controller.h"
#include "audio/emp_field_ability_sound_controller.h"
#include "audio/emp_grenade_sound_controller.h"
#include "audio/enemy_sound_controller.h"
#include "audio/explosion_grenade_sound_controller.h"
#include "audio/gun_reload_sound_controller.h"
#include "audio/gun_sound_controller.h"
#include "audio/level_sound_controller.h"
#include "audio/mesh_glasses_sound_controller.h"
#include "audio/menu_sound_controller.h"
#include "audio/music_controller.h"
#include "audio/player_sound_controller.h"
#include "audio/rifle_reload_sound_controller.h"
#include "audio/rifle_sound_controller.h"
#include "audio/rocket_reload_sound_controller.h"
#include "audio/rocket_sound_controller.h"
#include "audio/shock_guns_sound_controller.h"
#include "audio/speech_sound_controller.h"
#include "audio/clip_played.h"
#include "host/audio_clip.h"
#include "host/event_hub.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {
// The order in which switching effects off stops the categories.
constexpr SoundCategory kEffectsOffOrder[] = {
    SoundCategory::Menu,  SoundCategory::Adrenaline, SoundCategory::Player,    SoundCategory::Weapon,
    SoundCategory::Speech, SoundCategory::Ambient,   SoundCategory::Enemy,     SoundCategory::Reload,
    SoundCategory::ShockGuns, SoundCategory::Drone,  SoundCategory::Dialogue,  SoundCategory::Boss};
}  // namespace

template <class T>
T* SoundManager::Own() {
  // The exact class: the rifle's controller is also a gun's, and must not stand in for it.
  for (T* found : gameObject().GetComponents<T>())
    if (typeid(*found) == typeid(T)) return found;
  // Also reached when only a derived controller is present, such as the rifle's without a plain
  // gun's.
  return &gameObject().AddComponent<T>();
}

// The header's getters dereference these pointers unchecked, so none may be called before this has
// run, and a controller type added to the class needs its own line here.
void SoundManager::Awake() {
  // Every controller is reachable from the first call on, also when the scene set none.
  adrenaline_ = Own<AdrenalineSoundController>();
  airSupport_ = Own<AirSupportAbilitySoundController>();
  barrier_ = Own<BarrierSoundController>();
  ram_ = Own<BatteringRamAbilitySoundController>();
  dialogue_ = Own<DialogueSoundController>();
  drone_ = Own<DroneSoundController>();
  empField_ = Own<EMPFieldAbilitySoundController>();
  empGrenade_ = Own<EMPGrenadeSoundController>();
  enemy_ = Own<EnemySoundController>();
  explosionGrenade_ = Own<ExplosionGrenadeSoundController>();
  gunReload_ = Own<GunReloadSoundController>();
  gun_ = Own<GunSoundController>();
  level_ = Own<LevelSoundController>();
  mesh_ = Own<MeshGlassesSoundController>();
  menu_ = Own<MenuSoundController>();
  music_ = Own<MusicController>();
  player_ = Own<PlayerSoundController>();
  rifleReload_ = Own<RifleReloadSoundController>();
  rifle_ = Own<RifleSoundController>();
  rocketReload_ = Own<RocketReloadSoundController>();
  rocket_ = Own<RocketSoundController>();
  shockGuns_ = Own<ShockGunsSoundController>();
  speech_ = Own<SpeechSoundController>();
}

void SoundManager::Start() {
  host::GameObject::DontDestroyOnLoad(gameObject());
  // Setting each value to what was just read copies the profile's choice into the local field.
  // With effects off, the second call also silences sources that are already sounding.
  SetMusicEnabled(MusicEnabled());
  SetSFXEnabled(SFXEnabled());
}

const SoundManager::Sources* SoundManager::SourcesOf(SoundCategory category) const {
  // A new category needs a case here to be heard at all, and an entry in kEffectsOffOrder to be
  // stopped by the effects switch.
  switch (category) {
    case SoundCategory::Menu: return &menuSources;
    case SoundCategory::Player: return &playerSources;
    case SoundCategory::Weapon: return &weaponSources;
    case SoundCategory::Adrenaline: return &adrenalineSources;
    case SoundCategory::Speech: return &speechSources;
    case SoundCategory::Ambient: return &ambientSources;
    case SoundCategory::Enemy: return &enemySources;
    case SoundCategory::Reload: return &reloadSources;
    case SoundCategory::ShockGuns: return &shockGunsSources;
    case SoundCategory::Drone: return &droneSources;
    case SoundCategory::Dialogue: return &dialogueSources;
    case SoundCategory::Boss: return &bossSources;
    case SoundCategory::Undefined: break;
  }
  // Callers treat null as an empty pool: Play drops the sound, the queries answer false or 0, and
  // the rest do nothing. A controller whose category is still Undefined is therefore silent.
  return nullptr;
}

// Compares paths rather than clip objects, because a handle carries only a path. A source that has
// no clip yet never matches.
bool SoundManager::Has(const host::AudioSource& source, const host::ClipHandle& clip) {
  return source.clip() && source.clip()->path() == clip.path;
}

std::shared_ptr<const host::AudioClip> SoundManager::ClipFor(const host::ClipHandle& clip) {
  if (auto loaded = host::Engine::Current().resources().LoadClip(clip.path)) return loaded;
  if (auto it = timingClips_.find(clip.path); it != timingClips_.end()) return it->second;
  // The name is what follows the last slash: "a/b/shot" gives "shot". Without a slash, rfind
  // returns npos, adding 1 wraps to 0, and the whole path is the name.
  std::string name = clip.path.substr(clip.path.rfind('/') + 1);
  auto made = std::make_shared<const host::AudioClip>(std::move(name), clip.length, clip.frequency > 0 ? clip.frequency : 44100,
                                                      clip.path);
  timingClips_.emplace(clip.path, made);
  return made;
}

void SoundManager::Play(const host::ClipHandle& clip, SoundCategory category, host::Vec3 position, float pitch,
                        bool loop, float stereo) {
  // The setting is checked at every start, so switching effects back on takes effect with the next
  // sound.
  if (!SFXEnabled() || !clip) return;
  const Sources* sources = SourcesOf(category);
  if (!sources) return;
  if (loop) {
    // The whole pool is searched before a source is taken, since an idle one may come before the
    // one already playing the clip. The loop flag of the playing source is not looked at, so a
    // single play of the same clip also holds the loop back.
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get(); s && s->isPlaying() && Has(*s, clip)) return;
  }
  for (const auto& ref : *sources) {
    host::AudioSource* s = ref.get();
    if (!s || s->isPlaying()) continue;
    // Sources are reused, so clip, position, loop, pitch and pan are all set again; otherwise a
    // source that last ran a loop would loop this sound too. Volume is left as SetVolume last put
    // it.
    s->SetClip(ClipFor(clip));
    s->transform().SetPosition(position);
    s->SetLoop(loop);
    s->SetPitch(pitch);
    s->SetPanStereo(stereo);
    s->Play();
    // Raised only for a sound that got a source, so listeners hear nothing of refused or dropped
    // ones.
    host::Events().Raise(ClipPlayed{clip.path, category, pitch, stereo, loop});
    return;
  }
  // Every source of the category is busy: the sound is dropped, nothing is interrupted.
}

bool SoundManager::IsPlaying(const host::ClipHandle& clip, SoundCategory category) const {
  if (const Sources* sources = SourcesOf(category))
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get(); s && s->isPlaying() && Has(*s, clip)) return true;
  return false;
}

bool SoundManager::IsPlayingCategory(SoundCategory category) const {
  if (const Sources* sources = SourcesOf(category))
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get(); s && s->isPlaying()) return true;
  return false;
}

// Stops one source, the first in list order that plays the clip. If the clip sounds on two
// sources, the second plays on.
void SoundManager::Stop(const host::ClipHandle& clip, SoundCategory category) {
  if (const Sources* sources = SourcesOf(category)) {
    for (const auto& ref : *sources) {
      if (host::AudioSource* s = ref.get(); s && s->isPlaying() && Has(*s, clip)) {
        s->Stop();
        return;
      }
    }
  }
}

// Does not ask whether a source is playing, so every source in the pool gets the stop.
void SoundManager::Stop(SoundCategory category) {
  if (const Sources* sources = SourcesOf(category))
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get()) s->Stop();
}

// Reaches idle sources too, and as Play does not touch volume, the value also holds for sounds
// started later.
void SoundManager::SetVolume(float volume, SoundCategory category) {
  if (const Sources* sources = SourcesOf(category))
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get()) s->SetVolume(volume);
}

// Changes sounds already playing, but on each source lasts only until Play next starts it with a
// pitch of its own.
void SoundManager::SetPitch(float pitch, SoundCategory category) {
  if (const Sources* sources = SourcesOf(category))
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get()) s->SetPitch(pitch);
}

int SoundManager::PlayPosition(const host::ClipHandle& clip, SoundCategory category) const {
  // Only the named clip counts (any clip when none is named): the story screen asks for the
  // narration's position and must never be answered with another line's.
  int position = 0;
  // Each match overwrites the one before, which is why the last playing source in the list decides
  // the result.
  if (const Sources* sources = SourcesOf(category))
    for (const auto& ref : *sources)
      if (host::AudioSource* s = ref.get(); s && s->isPlaying() && (!clip || Has(*s, clip))) position = s->timeSamples();
  return position;
}

// Moves the first playing match, while PlayPosition reports the last; both mean the same source as
// long as only one plays the clip. The position is a sample count, and nothing happens when the
// clip is not playing.
void SoundManager::SetPosition(const host::ClipHandle& clip, int position, SoundCategory category) {
  if (const Sources* sources = SourcesOf(category)) {
    for (const auto& ref : *sources) {
      if (host::AudioSource* s = ref.get(); s && s->isPlaying() && Has(*s, clip)) {
        s->SetTimeSamples(position);
        return;
      }
    }
  }
}

// Applies to the whole pool, whichever clips its sources hold.
void SoundManager::Pause(bool pause, SoundCategory category) {
  if (const Sources* sources = SourcesOf(category)) {
    for (const auto& ref : *sources) {
      host::AudioSource* s = ref.get();
      if (!s) continue;
      if (pause) {
        s->Pause();
      } else {
        s->UnPause();
      }
    }
  }
}

bool SoundManager::MusicEnabled() const {
  const ProfileManager* profiles = ProfileManager::TryInstance();
  // The profile wins whenever it is available; the field answers only in its absence.
  return profiles ? profiles->Profile().musicEnabled : musicEnabled_;
}

void SoundManager::SetMusicEnabled(bool enabled) {
  // Both copies are written, so the choice still stands if the profile manager is later absent.
  musicEnabled_ = enabled;
  if (ProfileManager* profiles = ProfileManager::TryInstance()) profiles->Profile().musicEnabled = enabled;
}

bool SoundManager::SFXEnabled() const {
  const ProfileManager* profiles = ProfileManager::TryInstance();
  return profiles ? profiles->Profile().SFXEnabled : sfxEnabled_;
}

void SoundManager::SetSFXEnabled(bool enabled) {
  // The setting is stored before anything is stopped, so a Play call made from here on is already
  // refused.
  sfxEnabled_ = enabled;
  if (ProfileManager* profiles = ProfileManager::TryInstance()) profiles->Profile().SFXEnabled = enabled;
  // Switching on restarts nothing: loops that were stopped stay silent until their controller
  // plays them again.
  if (enabled) return;
  for (SoundCategory category : kEffectsOffOrder) Stop(category);
}

}  // namespace vexa
