// The hero's spoken one-liners: a list of recorded lines per game event, played in a shuffled (or,
// for two menu events, the listed) order without repeating until the list is used up, never over a
// line still playing. The operations that go with a subtitle answer the index of the line played in
// its list, or -1 when nothing was played, so the text shown is the line heard. It also plays the
// story narration, with its own mix while it runs, and tells how far the narration has come.
#pragma once

#include <map>
#include <vector>

#include "audio/sound_controller_base.h"
#include "host/random.h"
#include "host/routine.h"

namespace vexa::host {
class AudioMixerSnapshot;
}

namespace vexa {

class SpeechSoundController : public SoundControllerBase {
 public:
  using Lines = std::vector<host::ClipHandle>;

  // The play order of one list: a permutation of its indices and the next position in it.
  struct SequenceContainer {
    std::vector<int> sequence;
    int index = 0;
  };

  // The menu's mix and the mix while the narration plays; the narration.
  host::AudioMixerSnapshot* menuSnapshot = nullptr;
  host::AudioMixerSnapshot* menuGameStorySnapshot = nullptr;
  host::ClipHandle gameStoryAudioClip;

  // Per event: the chance in percent that it speaks at all, and its recorded lines.
  int levelStartNoCourageProbability = 100;
  Lines levelStartNoCourageAudioClips;
  int purchaseNoExperienceProbability = 100;
  Lines purchaseNoExperienceAudioClips;
  int clipUpgradeProbability = 100;
  Lines clipUpgradeAudioClips;
  int damageUpgradeProbability = 100;
  Lines damageUpgradeAudioClips;
  int minerUpgradeProbability = 100;
  Lines minerUpgradeAudioClips;
  int explosiveGrenadesRefillProbability = 100;
  Lines explosiveGrenadesRefillAudioClips;
  int EMPGrenadesRefillProbability = 100;
  Lines EMPGrenadesRefillAudioClips;
  int levelStartProbability = 100;
  Lines levelStartAudioClips;
  int outOfAmmoProbability = 100;
  Lines outOfAmmoAudioClips;
  int hotReloadProbability = 100;
  Lines hotReloadAudioClips;
  int reloadFailureProbability = 100;
  Lines reloadFailureAudioClips;
  int experiencePickupProbability = 100;
  Lines experiencePickupAudioClips;
  int tokensPickupProbability = 100;
  Lines tokensPickupAudioClips;
  int criticalHitProbability = 100;
  Lines criticalHitAudioClips;
  int enemyStartsAttackingFenceProbability = 100;
  Lines enemyStartsAttackingFenceAudioClips;
  int killEnemyAttackingFenceProbability = 100;
  Lines killEnemyAttackingFenceAudioClips;
  int adrenalineModeProbability = 100;
  Lines adrenalineModeAudioClips;
  int kill5EnemiesSingleShotProbability = 100;
  Lines kill5EnemiesSingleShotAudioClips;
  int airSupportAbilityRequestProbability = 100;
  Lines airSupportAbilityRequestAudioClips;
  int meshMode5KillsProbability = 100;
  Lines meshMode5KillsAudioClips;
  int deathProbability = 100;
  Lines deathAudioClips;
  int bossArrivesProbability = 100;
  Lines bossArrivesAudioClips;

  void Start() override;

  // Plays the next line of the list, or nothing (-1) while a line plays or when the event's chance
  // says no. With resetIndexOnTimeout a pause longer than the line + 1 s starts the list over.
  int PlaySFX(const Lines& audioClips, bool resetIndexOnTimeout);

  void LevelStartNoCourage();
  void PurchaseNoExperience();
  void ClipUpgrade();
  void DamageUpgrade();
  void MinerUpgrade();
  void ExplosiveGrenadesRefill();
  void EMPGrenadesRefill();
  int LevelStart();
  int OutOfAmmo();
  int HotReload();
  int ReloadFailure();
  int ExperiencePickup();
  int TokensPickup();
  int CriticalHit();
  int EnemyStartsAttackingFence();
  int KillEnemyAttackingFence();
  int AdrenalineMode();
  int Kill5EnemiesSingleShot();
  int AirSupportAbilityRequest();
  int MeshMode5Kills();
  void Death();
  int BossArrives();

  // The story screen's narration: played with the story mix, back to the menu's when it ends or is
  // stopped; the progress is the share of it played, 0 to 1.
  void PlayGameStory();
  void StopGameStory();
  float GameStoryProgress() const;

  // The play order of a list as it stands (tests and the closing checks read it).
  const SequenceContainer* Container(const Lines& audioClips) const;

 private:
  struct Event {
    Lines* lines;
    int* probability;
    bool inListOrder;
  };
  std::vector<Event> Events();
  void BuildContainer(const Lines& lines, bool inListOrder);
  SequenceContainer& ContainerFor(const Lines& lines);
  int Probability(const Lines& lines) const;
  host::Routine ResetIndexAfter(SequenceContainer* container, float seconds);
  host::Routine WaitGameStoryEnd(float seconds);

  std::map<const Lines*, SequenceContainer> playSequences_;
  std::map<const Lines*, const int*> soundProbability_;
  host::Random rng_{1, 0x6a09e667f3bcc909ULL};
  host::RoutineHandle resetIndexSequence_;
  bool resetStarted_ = false;
  host::RoutineHandle gameStorySequence_;
  bool gameStoryRunning_ = false;
};

}  // namespace vexa
