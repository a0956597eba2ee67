// The subtitles of the hero's remarks, on the hero's object: each operation takes the index of the
// voice line the speech player chose and shows its subtitle for that line's time in the interface's
// info text; an index without a line (-1 when nothing played) shows nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_events.h"
#include "host/behaviour.h"
#include "host/hook_handle.h"

namespace vexa {

class SpeechTextController : public host::Behaviour {
 public:
  static constexpr float kFade = 0.2f;

  // One subtitle variant: its words (after the speaker's name) and how long it shows.
  struct Subtitle {
    std::string_view words;
    float displayTime;
  };

  void Awake() override;

  void LevelStart(int index);
  void OutOfAmmo(int index);
  void HotReload(int index);
  void ReloadFailure(int index);
  void ExperiencePickup(int index);
  void TokensPickup(int index);
  void CriticalHit(int index);
  void EnemyStartsAttackingFence(int index);
  void KillEnemyAttackingFence(int index);
  void AdrenalineMode(int index);
  void Kill5EnemiesSingleShot(int index);
  void AirSupportAbilityRequest(int index);
  void MeshMode5Kills(int index);
  void BossArrives(int index);
  void OutOfGrenages();

  // "<color=#FFC600>NAME:</color> " in front of a speaker's words.
  static std::string Speaker(std::string_view name);
  // The full subtitle of a variant list's index, or "" when there is none.
  static std::string SubtitleOf(const std::vector<Subtitle>& variants, int index);

 private:
  void Show(const std::vector<Subtitle>& variants, int index);
  void RemarkSaidNow(const RemarkSaid& remark);

  std::vector<host::HookHandle> subscriptions_;
};

}  // namespace vexa
