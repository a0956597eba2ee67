/*
 * Runs the music by two separate means: audio sources carry the tracks, mixer snapshots set their
 * balance. Entering the menu or a stage switches the snapshot and then, if music is on, starts the
 * tracks at their saved sample; leaving stops them at once or through a routine that waits first.
 * Play and stop paths both cancel a pending delayed stop, so at most one is waiting for each kind
 * of music.
 */
#include "audio/music_controller.h"

#include "audio/clip_played.h"
#include "audio/sound_manager.h"
#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/event_hub.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {

void Transition(host::AudioMixerSnapshot* snapshot, float seconds) {
  if (snapshot) snapshot->TransitionTo(seconds);
}

bool MusicOn() {
  // With no sound manager there is no switch to ask, so music counts as on.
  const SoundManager* sound = SoundManager::TryInstance();
  return sound == nullptr || sound->MusicEnabled();
}

// Starts a track (the played-clips log hears of it like any sound).
void StartTrack(host::AudioSource& source) {
  source.Play();
  // A source without a clip is still told to play but raises no event, as there is no path to log.
  if (source.clip()) host::Events().Raise(ClipPlayed{source.clip()->path(), SoundCategory::Undefined, source.pitch(), 0.0f, true});
}

}  // namespace

void MusicController::Start() { ReadStoredPositions(); }

void MusicController::ReadStoredPositions() {
  if (positionsRead_) return;
  const ProfileManager* profiles = ProfileManager::TryInstance();
  // Returning before the flag is set lets the next play try again once the profile is ready.
  if (profiles == nullptr || !profiles->profileReady()) return;
  positionsRead_ = true;
  gameMusicStartTime = profiles->Profile().musicGamePosition;
  menuMusicStartTime = profiles->Profile().musicMenuPosition;
}

void MusicController::OnMenuEnter() {
  Transition(menuSnapshot, transitionLength);
  if (MusicOn()) PlayMenuMusic();
}

void MusicController::PlayMenuMusic() {
  ReadStoredPositions();
  CancelMenuStop();
  host::AudioSource* source = menuAudioSource.get();
  if (source == nullptr || source->isPlaying()) return;
  // Only a stopped track is moved: the main menu shown again while its music plays never skips it.
  source->SetTimeSamples(menuMusicStartTime);
  StartTrack(*source);
}

void MusicController::StopMenuMusic() {
  CancelMenuStop();
  host::AudioSource* source = menuAudioSource.get();
  // A second stop returns here and so keeps the position saved by the first: a track stopped at
  // sample 88200 resumes at 88200.
  if (source == nullptr || !source->isPlaying()) return;
  menuMusicStartTime = source->timeSamples();
  if (ProfileManager* profiles = ProfileManager::TryInstance()) profiles->Profile().musicMenuPosition = menuMusicStartTime;
  source->Stop();
}

void MusicController::OnMenuExit(bool immediately) {
  if (immediately) {
    StopMenuMusic();
    return;
  }
  // Without this, a second exit would overwrite the only handle to the first routine, which could
  // then no longer be cancelled.
  CancelMenuStop();
  menuStopPending_ = true;
  menuStop_ = StartRoutine(StopMenuMusicAfter(transitionLength));
}

host::Routine MusicController::StopMenuMusicAfter(float seconds) {
  co_await host::WaitRealtime(seconds);
  // Lowered first because StopMenuMusic cancels a pending stop, which would otherwise be this very
  // routine while it runs.
  menuStopPending_ = false;
  StopMenuMusic();
}

void MusicController::CancelMenuStop() {
  if (menuStopPending_) StopRoutine(menuStop_);
  menuStopPending_ = false;
}

void MusicController::OnGameEnter() {
  // The stage's balance also with the music off: switched on later from the pause menu, the pair
  // must be heard at the stage's level, not at the menu's silence.
  OnGameMain();
  if (MusicOn()) PlayGameMusic();
}

void MusicController::PlayGameMusic() {
  ReadStoredPositions();
  CancelGameStop();
  host::AudioSource* main = gameMainAudioSource.get();
  host::AudioSource* boss = gameBossAudioSource.get();
  // The pair moves together: a pair already playing is left running in step.
  if ((main && main->isPlaying()) || (boss && boss->isPlaying())) return;
  for (host::AudioSource* source : {main, boss}) {
    if (source == nullptr) continue;
    source->SetTimeSamples(gameMusicStartTime);
    // Clears a pitch that SetGameMusicPitch may have left lowered when the tracks last stopped.
    source->SetPitch(1.0f);
    StartTrack(*source);
  }
}

void MusicController::OnGameMain() { Transition(gameMainSnapshot, transitionLength); }

void MusicController::OnGameBoss() { Transition(gameBossSnapshot, transitionLength); }

void MusicController::OnGameExit(bool immediately) {
  if (immediately) {
    StopGameMusic();
    return;
  }
  // The fade and the wait below share one length, 3 seconds by default, so the stop is due when
  // the fade ends.
  Transition(gameExitSnapshot, gameMusicFadeoutLength);
  CancelGameStop();
  gameStopPending_ = true;
  gameStop_ = StartRoutine(StopGameMusicAfter(gameMusicFadeoutLength));
}

host::Routine MusicController::StopGameMusicAfter(float seconds) {
  co_await host::WaitRealtime(seconds);
  // As with the menu, StopGameMusic must not find its own caller still pending.
  gameStopPending_ = false;
  StopGameMusic();
}

void MusicController::CancelGameStop() {
  if (gameStopPending_) StopRoutine(gameStop_);
  gameStopPending_ = false;
}

void MusicController::StopGameMusic() {
  CancelGameStop();
  host::AudioSource* main = gameMainAudioSource.get();
  if (main == nullptr || !main->isPlaying()) return;
  // The main track's position stands for both, since PlayGameMusic starts the pair from one
  // sample.
  gameMusicStartTime = main->timeSamples();
  if (ProfileManager* profiles = ProfileManager::TryInstance()) profiles->Profile().musicGamePosition = gameMusicStartTime;
  main->Stop();
  if (host::AudioSource* boss = gameBossAudioSource.get()) boss->Stop();
}

void MusicController::SetGameMusicPitch(float pitch) {
  // Both tracks take the same pitch, since unequal speeds would pull the pair apart.
  for (host::AudioSource* source : {gameMainAudioSource.get(), gameBossAudioSource.get()})
    if (source) source->SetPitch(pitch);
}

bool MusicController::IsMenuMusicPlaying() const {
  const host::AudioSource* source = menuAudioSource.get();
  return source && source->isPlaying();
}

bool MusicController::IsGameMusicPlaying() const {
  const host::AudioSource* source = gameMainAudioSource.get();
  return source && source->isPlaying();
}

}  // namespace vexa
