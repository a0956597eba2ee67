#include "battle/enemies/defender_sound_controller.h"
#include "battle/enemies/hoverbot_sound_controller.h"
#include "host/engine.h"

namespace vexa {

namespace {

// One clip of the list at random; an empty list plays nothing.
const host::ClipHandle* Pick(const std::vector<host::ClipHandle>& clips) {
  if (clips.empty()) return nullptr;
  const int index = host::Engine::Current().random().Range(0, static_cast<int>(clips.size()));
  return &clips[static_cast<size_t>(index)];
}

}  // namespace

void DefenderSoundController::DefenderWalk() {
  if (const host::ClipHandle* clip = Pick(defenderWalkAudioClips)) PlayClip(*clip);
}

void HoverbotSoundController::HoverBotWalk() {
  if (const host::ClipHandle* clip = Pick(hoverbotWalkAudioClips)) PlayClip(*clip);
}

}  // namespace vexa
