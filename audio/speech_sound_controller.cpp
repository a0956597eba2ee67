/*
 * Answers the requests for spoken lines without playing or remembering anything. The operations
 * returning int report a line index, which a caller must compare with -1 before looking up a
 * subtitle; the void ones report nothing. No body reads the clip lists, so filling them changes no
 * answer.
 */
#include "audio/speech_sound_controller.h"

namespace vexa {

// Silent until the voice lines are wired: nothing plays, and the answer -1 tells the caller that no
// subtitle goes with it.
int SpeechSoundController::PlaySFX(const Lines& /*audioClips*/, bool /*resetIndexOnTimeout*/) { return -1; }

void SpeechSoundController::LevelStartNoCourage() {}
void SpeechSoundController::PurchaseNoExperience() {}
void SpeechSoundController::ClipUpgrade() {}
void SpeechSoundController::DamageUpgrade() {}
void SpeechSoundController::MinerUpgrade() {}
void SpeechSoundController::ExplosiveGrenadesRefill() {}
void SpeechSoundController::EMPGrenadesRefill() {}
// This and the int operations below return -1 themselves instead of passing on the result of
// PlaySFX, so a change to PlaySFX alone does not reach them.
int SpeechSoundController::LevelStart() { return -1; }
int SpeechSoundController::OutOfAmmo() { return -1; }
int SpeechSoundController::HotReload() { return -1; }
int SpeechSoundController::ReloadFailure() { return -1; }
int SpeechSoundController::ExperiencePickup() { return -1; }
int SpeechSoundController::TokensPickup() { return -1; }
int SpeechSoundController::CriticalHit() { return -1; }
int SpeechSoundController::EnemyStartsAttackingFence() { return -1; }
int SpeechSoundController::KillEnemyAttackingFence() { return -1; }
int SpeechSoundController::AdrenalineMode() { return -1; }
int SpeechSoundController::Kill5EnemiesSingleShot() { return -1; }
int SpeechSoundController::AirSupportAbilityRequest() { return -1; }
int SpeechSoundController::MeshMode5Kills() { return -1; }
void SpeechSoundController::Death() {}
int SpeechSoundController::BossArrives() { return -1; }

}  // namespace vexa
