// The voices of the battle's dialogues: a recording loaded by its name and played in the dialogue
// category (so the effects switch and the dialogue mix apply to it), and the dialogue mix itself,
// switched on while a dialogue runs (with the boss music's balance on a boss fight) and back after.
#pragma once

#include <string_view>

#include "audio/sound_controller_base.h"

namespace vexa::host {
class AudioMixerSnapshot;
}

namespace vexa {

class DialogueSoundController : public SoundControllerBase {
 public:
  // Where the recordings are: the name of a line's recording follows.
  static constexpr std::string_view kDialogFolder = "Audio/Dialogues/";

  host::AudioMixerSnapshot* gameMainSnapshot = nullptr;
  host::AudioMixerSnapshot* gameBossSnapshot = nullptr;
  host::AudioMixerSnapshot* gameMainDialogSnapshot = nullptr;
  host::AudioMixerSnapshot* gameBossDialogSnapshot = nullptr;

  // Plays the recording and answers it; an unknown (or unsafe) name logs "AudioClip not found: "
  // with the name and answers an empty handle.
  host::ClipHandle PlayDialog(std::string_view clipName);
  void StopDialog(const host::ClipHandle& clip);
  // The caller knows whether bosses are on the field: they choose the boss fight's balance.
  void DialogStarted(bool bossFight);
  void DialogFinished(bool bossFight);
};

}  // namespace vexa
