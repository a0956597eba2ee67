// The hero's spoken one-liners: a list of recorded lines per game event, played in a shuffled order
// without talking over itself; the operations that show a subtitle answer the index of the line
// played, or -1 when nothing was played. Until the lines are wired nothing is played (the silent
// bodies are in speech_sound_controller.cpp).
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"

namespace vexa {

class SpeechSoundController : public SoundControllerBase {
 public:
  using Lines = std::vector<host::ClipHandle>;

  // The lists the battle plays directly through PlaySFX.
  Lines kill5EnemiesSingleShotAudioClips;
  Lines meshMode5KillsAudioClips;
  Lines deathAudioClips;
  Lines bossArrivesAudioClips;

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
};

}  // namespace vexa
