// The subtitles of the hero's remarks, on the hero's object: each operation takes the index of the
// voice line the speech player chose (-1 shows nothing). Shape only: the texts come with the
// dialogue code.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class SpeechTextController : public host::Behaviour {
 public:
  void LevelStart(int /*index*/) {}
  void EnemyStartsAttackingFence(int /*index*/) {}
  void KillEnemyAttackingFence(int /*index*/) {}
  void Kill5EnemiesSingleShot(int /*index*/) {}
  void MeshMode5Kills(int /*index*/) {}
  void BossArrives(int /*index*/) {}
};

}  // namespace vexa
