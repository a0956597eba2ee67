/*
 * Turns a remark into a voice line and the subtitle event that goes with it. Say has PlayLine pick
 * the speech player's call for the remark, and the index that comes back decides whether
 * RemarkSaid is raised. Nothing is kept between calls.
 */
#include "battle/level/hero_speech.h"

#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"

namespace vexa {

namespace {

// Answers the index of the line that plays, or -1. The switch has no default, so a value outside
// the listed remarks drops to the -1 at the end and counts as silence.
int PlayLine(SpeechSoundController& speech, Remark remark) {
  switch (remark) {
    case Remark::LevelStart: return speech.LevelStart();
    case Remark::OutOfAmmo: return speech.OutOfAmmo();
    case Remark::HotReload: return speech.HotReload();
    case Remark::ReloadFailure: return speech.ReloadFailure();
    case Remark::ExperiencePickup: return speech.ExperiencePickup();
    case Remark::TokensPickup: return speech.TokensPickup();
    case Remark::CriticalHit: return speech.CriticalHit();
    case Remark::EnemyStartsAttackingFence: return speech.EnemyStartsAttackingFence();
    case Remark::KillEnemyAttackingFence: return speech.KillEnemyAttackingFence();
    case Remark::AdrenalineMode: return speech.AdrenalineMode();
    case Remark::AirSupportAbilityRequest: return speech.AirSupportAbilityRequest();
    // These three lists are played straight from the battle's own calls to the player.
    case Remark::Kill5EnemiesSingleShot: return speech.PlaySFX(speech.kill5EnemiesSingleShotAudioClips, false);
    case Remark::MeshMode5Kills: return speech.PlaySFX(speech.meshMode5KillsAudioClips, false);
    case Remark::BossArrives: return speech.PlaySFX(speech.bossArrivesAudioClips, false);
  }
  return -1;
}

}  // namespace

int HeroSpeech::Say(Remark remark) {
  // Without a sound manager (a bare test scene) the hero stays silent.
  const int line = PlayLine(SoundManager::Require("HeroSpeech").speechSoundController(), remark);
  // Index 0 is a real line, so zero has to pass this test.
  if (line >= 0) RaiseBattleEvent(RemarkSaid{remark, line});
  return line;
}

}  // namespace vexa
