// The one door for the hero's remarks in battle: Say plays a remark's voice line through the speech
// player and, when a line is playing, tells the interface which one, so that it shows the subtitle of
// that line. Every remark of the battle goes through it; the speech player decides whether anything
// is said at all (it answers -1 when it stays silent, and then nothing is shown).
#pragma once

#include "battle/battle_events.h"

namespace vexa {

class HeroSpeech {
 public:
  // Plays the remark and answers the index of the line played, or -1.
  static int Say(Remark remark);
};

}  // namespace vexa
