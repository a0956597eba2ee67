/*
 * Resolves a recording's name to a clip under the dialogue folder, and moves the mixer between
 * plain and dialogue snapshots. The two are independent: PlayDialog touches no snapshot, so
 * calling DialogStarted and DialogFinished around the lines is up to the caller.
 */
#include "audio/dialogue_sound_controller.h"

#include <string>

#include "host/audio_mixer.h"
#include "host/engine.h"
#include "host/log.h"

namespace vexa {

namespace {
constexpr float kDialogMixTransition = 0.2f;

// An unassigned snapshot leaves the mix as it stands.
void Transition(host::AudioMixerSnapshot* snapshot) {
  if (snapshot) snapshot->TransitionTo(kDialogMixTransition);
}
}  // namespace

host::ClipHandle DialogueSoundController::PlayDialog(std::string_view clipName) {
  const std::string path = std::string(kDialogFolder) + std::string(clipName);
  // The name comes from a dialogue document: one that could leave the recordings' folder is no name.
  host::ClipHandle clip;
  // An empty name needs its own test, since its path would be the bare folder "Audio/Dialogues/".
  if (!clipName.empty() && clipName.find("..") == std::string_view::npos && host::Resources::IsSafePath(path))
    clip = host::Engine::Current().resources().Clip(path);
  if (!clip) {
    host::LogWarning("AudioClip not found: " + std::string(clipName));
    return {};
  }
  PlayClip(clip);
  return clip;
}

void DialogueSoundController::StopDialog(const host::ClipHandle& clip) { StopClip(clip); }

void DialogueSoundController::DialogStarted(bool bossFight) {
  Transition(bossFight ? gameBossDialogSnapshot : gameMainDialogSnapshot);
}

// Needs the same flag as DialogStarted got, since nothing here remembers it.
void DialogueSoundController::DialogFinished(bool bossFight) { Transition(bossFight ? gameBossSnapshot : gameMainSnapshot); }

}  // namespace vexa
