// The music: one menu track and the stage's main and boss tracks, cross-faded and resumed where they
// stopped. Until the tracks are wired it plays nothing (the silent bodies are in music_controller.cpp).
#pragma once

#include "host/behaviour.h"

namespace vexa {

class MusicController : public host::Behaviour {
 public:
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
};

}  // namespace vexa
