// The hoverbot's own sounds: its steps (one of several at random) and the three sounds of a leap.
#pragma once

#include <vector>

#include "battle/enemies/boss_base_sound_controller.h"

namespace vexa {

class HoverbotSoundController : public BossBaseSoundController {
 public:
  std::vector<host::ClipHandle> hoverbotWalkAudioClips;
  host::ClipHandle startJumpAutioClip;
  host::ClipHandle jumpingAudioClip;
  host::ClipHandle landingAudioClip;

  void HoverBotWalk();
  void StartJump() { PlayClip(startJumpAutioClip); }
  void Jump() { PlayClip(jumpingAudioClip); }
  void Land() { PlayClip(landingAudioClip); }
};

}  // namespace vexa
