// The music: one menu track and the stage's main and boss tracks, which play together from the same
// sample so the mixer's snapshots can cross-fade between them. Where a track stopped is kept (and in
// the profile), so the music resumes there, also after a restart. Stops can be delayed (the menu
// track outlives the menu by a short transition, the stage tracks fade out); a delayed stop still
// pending when its music is started again is cancelled, so it never silences the new music.
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/routine.h"

namespace vexa::host {
class AudioMixerSnapshot;
class AudioSource;
}  // namespace vexa::host

namespace vexa {

class MusicController : public host::Behaviour {
 public:
  host::AudioMixerSnapshot* startSnapshot = nullptr;
  host::AudioMixerSnapshot* menuSnapshot = nullptr;
  host::AudioMixerSnapshot* gameMainSnapshot = nullptr;
  host::AudioMixerSnapshot* gameBossSnapshot = nullptr;
  host::AudioMixerSnapshot* gameExitSnapshot = nullptr;
  host::Ref<host::AudioSource> menuAudioSource;
  host::Ref<host::AudioSource> gameMainAudioSource;
  host::Ref<host::AudioSource> gameBossAudioSource;
  float transitionLength = 0.4f;        // seconds
  float gameMusicFadeoutLength = 3.0f;  // seconds
  int menuMusicStartTime = 0;           // samples
  int gameMusicStartTime = 0;           // samples

  void Start() override;

  void OnMenuEnter();
  void OnMenuExit(bool immediately);
  void OnGameEnter();
  void OnGameMain();
  void OnGameBoss();
  void OnGameExit(bool immediately);
  void PlayMenuMusic();
  void StopMenuMusic();
  void PlayGameMusic();
  void StopGameMusic();
  void SetGameMusicPitch(float pitch);
  bool IsMenuMusicPlaying() const;
  bool IsGameMusicPlaying() const;

 private:
  // The stored positions come from the profile once it is loaded (it may load after this starts).
  void ReadStoredPositions();
  host::Routine StopMenuMusicAfter(float seconds);
  host::Routine StopGameMusicAfter(float seconds);
  void CancelMenuStop();
  void CancelGameStop();

  bool positionsRead_ = false;
  host::RoutineHandle menuStop_;
  bool menuStopPending_ = false;
  host::RoutineHandle gameStop_;
  bool gameStopPending_ = false;
};

}  // namespace vexa
