#include "menu/story_narration.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "host/engine.h"
#include "host/log.h"

namespace vexa {

void StoryNarration::PlayGameStory() {
  host::Engine& engine = host::Engine::Current();
  if (!clip_) {
    clip_ = engine.resources().Clip(kClip);
    if (!clip_) host::LogWarning("story narration missing: " + std::string(kClip));
  }
  StopGameStory();
  startedAt_ = engine.time().unscaledTime();
  started_ = true;
  playing_ = true;
  if (SoundManager* sound = SoundManager::TryInstance(); sound && clip_) sound->Play(clip_, SoundCategory::Speech);
}

void StoryNarration::StopGameStory() {
  if (playing_ && clip_) {
    if (SoundManager* sound = SoundManager::TryInstance()) sound->Stop(clip_, SoundCategory::Speech);
  }
  playing_ = false;
}

float StoryNarration::GameStoryProgress() const {
  if (!started_) return 0.0f;
  // Without a clip there is nothing to wait for: the text is free to run to its end.
  if (!clip_ || clip_.length <= 0.0f) return 1.0f;
  const double elapsed = host::Engine::Current().time().unscaledTime() - startedAt_;
  return static_cast<float>(std::clamp(elapsed / clip_.length, 0.0, 1.0));
}

}  // namespace vexa
