/*
 * Chooses between two sources for the narration's progress: the speech controller while its clip
 * is really sounding, otherwise a clock started by PlayGameStory. Both share the clip and start
 * time recorded there, so progress can pass from voice to clock in mid-story. StopGameStory clears
 * only the playing flag, so the clock's progress goes on after a stop.
 */
#include "menu/story_narration.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"
#include "host/engine.h"
#include "host/log.h"

namespace vexa {

SpeechSoundController* StoryNarration::Voice() {
  SoundManager* sound = SoundManager::TryInstance();
  if (!sound) return nullptr;
  SpeechSoundController& speech = sound->speechSoundController();
  return speech.gameStoryAudioClip ? &speech : nullptr;
}

void StoryNarration::PlayGameStory() {
  host::Engine& engine = host::Engine::Current();
  SpeechSoundController* voice = Voice();
  clip_ = voice ? voice->gameStoryAudioClip : engine.resources().Clip(kClip);
  if (!clip_) host::LogWarning("story narration missing: " + std::string(kClip));
  startedAt_ = engine.time().unscaledTime();
  started_ = true;
  playing_ = true;
  if (voice) voice->PlayGameStory();
}

void StoryNarration::StopGameStory() {
  if (playing_) {
    if (SpeechSoundController* voice = Voice()) voice->StopGameStory();
  }
  playing_ = false;
}

float StoryNarration::GameStoryProgress() const {
  if (!started_) return 0.0f;
  if (const SpeechSoundController* voice = Voice(); voice && playing_) {
    const SoundManager& sound = SoundManager::Instance();
    if (sound.IsPlaying(voice->gameStoryAudioClip, voice->soundCategory)) return voice->GameStoryProgress();
  }
  // Without a clip there is nothing to wait for: the text is free to run to its end.
  if (!clip_ || clip_.length <= 0.0f) return 1.0f;
  const double elapsed = host::Engine::Current().time().unscaledTime() - startedAt_;
  // A 30 s clip started at 100 s gives 0.4 at 112 s, and stays at 1 from 130 s on.
  return static_cast<float>(std::clamp(elapsed / clip_.length, 0.0, 1.0));
}

}  // namespace vexa
