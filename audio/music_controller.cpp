/*
 * Accepts the music calls in any order, since none of them leaves state behind that a later one
 * could see.
 */
#include "audio/music_controller.h"

namespace vexa {

// Silent until the tracks are wired.
void MusicController::OnMenuEnter() {}
void MusicController::OnMenuExit(bool /*immediately*/) {}
void MusicController::OnGameEnter() {}
void MusicController::OnGameMain() {}
void MusicController::OnGameBoss() {}
void MusicController::OnGameExit(bool /*immediately*/) {}
void MusicController::PlayMenuMusic() {}
void MusicController::StopMenuMusic() {}
void MusicController::PlayGameMusic() {}
void MusicController::StopGameMusic() {}
void MusicController::SetGameMusicPitch(float /*pitch*/) {}
// Both queries answer false even straight after PlayMenuMusic or PlayGameMusic, so code must not
// wait for true.
bool MusicController::IsMenuMusicPlaying() const { return false; }
bool MusicController::IsGameMusicPlaying() const { return false; }

}  // namespace vexa
