// The spoken story of the story panel: starts and stops the narration and tells how far it has
// played (0 to 1). The voice is the speech controller's; while its narration is heard, the progress
// is where the voice is. When it is not heard (sound effects off, no sound manager) the progress
// follows the narration's length on the engine's real clock, which only moves forward, so the text
// still runs as if it were told.
#pragma once

#include <string_view>

#include "host/resources.h"
#include "host/singleton.h"

namespace vexa {

class SpeechSoundController;

class StoryNarration : public host::Singleton<StoryNarration> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.StoryNarration";
  static constexpr std::string_view kClip = "Audio/Speech/game_story";

  void PlayGameStory();
  void StopGameStory();
  // The fraction of the narration played; 1 once it has ended, 0 before it was started.
  float GameStoryProgress() const;
  bool playing() const { return playing_; }
  float length() const { return clip_.length; }

 private:
  // The speech controller with a narration wired, or null.
  static SpeechSoundController* Voice();

  host::ClipHandle clip_;
  double startedAt_ = 0.0;
  bool started_ = false;
  bool playing_ = false;
};

}  // namespace vexa
