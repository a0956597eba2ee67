/*
 * Speaks voice lines for game events and the story narration, one at a time. Each event method
 * passes its list to PlaySFX, which rolls against the list's probability, takes the next line in
 * the list's play order and plays it through the base class. Orders and probabilities are found by
 * the address of the list, so lists must stay where they are in memory. Start seeds the generator
 * and builds the orders; later rolls continue on that same generator. The narration cuts off any
 * remark and changes the mixer snapshot until it ends or is stopped.
 */
#include "audio/speech_sound_controller.h"

#include <utility>

#include "audio/sound_manager.h"
#include "host/audio_mixer.h"
#include "host/engine.h"

namespace vexa {

namespace {
// Given to every snapshot change, both into the story mix and back to the menu's.
constexpr float kStoryMixTransition = 0.2f;
// A line's list starts over when the event has been quiet for the line's length and this much more.
constexpr float kResetAfterSilence = 1.0f;
}  // namespace

// Each entry holds the list, its probability and whether it keeps list order. The first two are
// pointers to this object's members, so a probability changed later counts from the next roll.
// Inserting or moving a shuffled entry changes the orders of those after it, as all shuffles draw
// from one generator.
std::vector<SpeechSoundController::Event> SpeechSoundController::Events() {
  // The order in which the containers are built, so one seed gives the same play orders.
  return {
      {&levelStartNoCourageAudioClips, &levelStartNoCourageProbability, true},
      {&purchaseNoExperienceAudioClips, &purchaseNoExperienceProbability, true},
      {&clipUpgradeAudioClips, &clipUpgradeProbability, false},
      {&damageUpgradeAudioClips, &damageUpgradeProbability, false},
      {&minerUpgradeAudioClips, &minerUpgradeProbability, false},
      {&explosiveGrenadesRefillAudioClips, &explosiveGrenadesRefillProbability, false},
      {&EMPGrenadesRefillAudioClips, &EMPGrenadesRefillProbability, false},
      {&levelStartAudioClips, &levelStartProbability, false},
      {&outOfAmmoAudioClips, &outOfAmmoProbability, false},
      {&hotReloadAudioClips, &hotReloadProbability, false},
      {&reloadFailureAudioClips, &reloadFailureProbability, false},
      {&experiencePickupAudioClips, &experiencePickupProbability, false},
      {&tokensPickupAudioClips, &tokensPickupProbability, false},
      {&criticalHitAudioClips, &criticalHitProbability, false},
      {&enemyStartsAttackingFenceAudioClips, &enemyStartsAttackingFenceProbability, false},
      {&killEnemyAttackingFenceAudioClips, &killEnemyAttackingFenceProbability, false},
      {&adrenalineModeAudioClips, &adrenalineModeProbability, false},
      {&kill5EnemiesSingleShotAudioClips, &kill5EnemiesSingleShotProbability, false},
      {&airSupportAbilityRequestAudioClips, &airSupportAbilityRequestProbability, false},
      {&meshMode5KillsAudioClips, &meshMode5KillsProbability, false},
      {&deathAudioClips, &deathProbability, false},
      {&bossArrivesAudioClips, &bossArrivesProbability, false},
  };
}

void SpeechSoundController::Start() {
  // Its own stream of the run's seed: what is said never changes what the battle draws.
  rng_ = host::Random(host::Engine::Current().config().seed, 0x6a09e667f3bcc909ULL);
  // Orders from before are dropped, so every list is built again from the freshly seeded
  // generator.
  playSequences_.clear();
  for (const Event& event : Events()) {
    BuildContainer(*event.lines, event.inListOrder);
    soundProbability_[event.lines] = event.probability;
  }
}

// Fills the order with 0 to count - 1 and, unless list order is wanted, shuffles it from the back,
// with count - 1 draws. For three lines, drawing 0 swaps places 0 and 2 and gives 2, 1, 0; drawing
// 1 next swaps place 1 with itself. An empty list gets an empty order, which PlaySFX never indexes
// because it returns first.
void SpeechSoundController::BuildContainer(const Lines& lines, bool inListOrder) {
  SequenceContainer container;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) container.sequence.push_back(i);
  if (!inListOrder) {
    for (int k = count; k > 1;) {
      const int j = rng_.Range(0, k);
      k -= 1;
      std::swap(container.sequence[static_cast<size_t>(j)], container.sequence[static_cast<size_t>(k)]);
    }
  }
  playSequences_[&lines] = std::move(container);
}

SpeechSoundController::SequenceContainer& SpeechSoundController::ContainerFor(const Lines& lines) {
  // Only the size is compared, so replacing clips with the same number of others keeps both the
  // order and the place in it.
  auto it = playSequences_.find(&lines);
  // A list handed in that was not known at start, or that the scene changed since, gets a fresh
  // order of its own size, so an index never points past its list.
  if (it == playSequences_.end() || it->second.sequence.size() != lines.size()) {
    bool inListOrder = false;
    // Looks the list up again so that a rebuilt one keeps its list order; a list that belongs to
    // no event is shuffled.
    for (const Event& event : Events()) inListOrder = inListOrder || (event.lines == &lines && event.inListOrder);
    BuildContainer(lines, inListOrder);
    it = playSequences_.find(&lines);
  }
  return it->second;
}

int SpeechSoundController::Probability(const Lines& lines) const {
  auto it = soundProbability_.find(&lines);
  // A list without a probability gets 100, which no roll can exceed, so chance never silences it.
  return it == soundProbability_.end() ? 100 : *it->second;
}

// Only looks: unlike ContainerFor it builds nothing, and it gives null for a list that has no
// order yet.
const SpeechSoundController::SequenceContainer* SpeechSoundController::Container(const Lines& audioClips) const {
  auto it = playSequences_.find(&audioClips);
  return it == playSequences_.end() ? nullptr : &it->second;
}

// Returns the line's index in audioClips, not its place in the play order, or -1 when the event
// stays silent.
int SpeechSoundController::PlaySFX(const Lines& audioClips, bool resetIndexOnTimeout) {
  // Drawn before any early return, so a call uses up this roll even when the voice is busy.
  int r = rng_.Range(0, 100);
  SoundManager* manager = SoundManager::TryInstance();
  // Lines never overlap: while one plays, every other event stays silent.
  if (manager == nullptr || manager->IsPlayingCategory(soundCategory)) return -1;
  if (audioClips.empty()) return -1;
  SequenceContainer& container = ContainerFor(audioClips);
  const int line = container.sequence[static_cast<size_t>(container.index)];
  // Once a reset countdown has been started, a list that is past its first line skips chance: a
  // roll of 100 passes only with a probability of at least 100.
  if (resetStarted_ && container.index > 0) r = 100;
  // The line is spoken when the roll does not exceed the probability: with 30, a roll of 30 speaks
  // and 31 stays silent. A silent event keeps its place, so the same line is next.
  if (Probability(audioClips) < r) return -1;
  const host::ClipHandle& clip = audioClips[static_cast<size_t>(line)];
  PlayClip(clip);
  container.index += 1;
  if (resetIndexOnTimeout) {
    // The earlier countdown is cancelled first, or it could send the list back to its start while
    // lines are still following each other. A line of 3 seconds sets the new one to 4.
    if (resetStarted_) StopRoutine(resetIndexSequence_);
    resetIndexSequence_ = StartRoutine(ResetIndexAfter(&container, clip.length + kResetAfterSilence));
    resetStarted_ = true;
  }
  // After the last line the same order begins again; it is not shuffled anew.
  if (container.index >= static_cast<int>(audioClips.size())) container.index = 0;
  return line;
}

// The container is held by pointer across the wait, so it must still exist when the wait ends.
host::Routine SpeechSoundController::ResetIndexAfter(SequenceContainer* container, float seconds) {
  co_await host::WaitRealtime(seconds);
  container->index = 0;
}

// This event and the next are the two that restart after a silence, and their lists are the two
// kept in list order, so their lines are heard as a sequence.
void SpeechSoundController::LevelStartNoCourage() { PlaySFX(levelStartNoCourageAudioClips, true); }
void SpeechSoundController::PurchaseNoExperience() { PlaySFX(purchaseNoExperienceAudioClips, true); }
void SpeechSoundController::ClipUpgrade() { PlaySFX(clipUpgradeAudioClips, false); }
void SpeechSoundController::DamageUpgrade() { PlaySFX(damageUpgradeAudioClips, false); }
void SpeechSoundController::MinerUpgrade() { PlaySFX(minerUpgradeAudioClips, false); }
void SpeechSoundController::ExplosiveGrenadesRefill() { PlaySFX(explosiveGrenadesRefillAudioClips, false); }
void SpeechSoundController::EMPGrenadesRefill() { PlaySFX(EMPGrenadesRefillAudioClips, false); }
int SpeechSoundController::LevelStart() { return PlaySFX(levelStartAudioClips, false); }

// Returns before PlaySFX while one of its own lines is playing, so repeated calls during that line
// take no roll from the generator.
int SpeechSoundController::OutOfAmmo() {
  if (const SoundManager* manager = SoundManager::TryInstance()) {
    for (const host::ClipHandle& clip : outOfAmmoAudioClips)
      if (clip && manager->IsPlaying(clip, soundCategory)) return -1;
  }
  return PlaySFX(outOfAmmoAudioClips, false);
}

int SpeechSoundController::HotReload() { return PlaySFX(hotReloadAudioClips, false); }
int SpeechSoundController::ReloadFailure() { return PlaySFX(reloadFailureAudioClips, false); }
int SpeechSoundController::ExperiencePickup() { return PlaySFX(experiencePickupAudioClips, false); }
int SpeechSoundController::TokensPickup() { return PlaySFX(tokensPickupAudioClips, false); }
int SpeechSoundController::CriticalHit() { return PlaySFX(criticalHitAudioClips, false); }
int SpeechSoundController::EnemyStartsAttackingFence() { return PlaySFX(enemyStartsAttackingFenceAudioClips, false); }
int SpeechSoundController::KillEnemyAttackingFence() { return PlaySFX(killEnemyAttackingFenceAudioClips, false); }
int SpeechSoundController::AdrenalineMode() { return PlaySFX(adrenalineModeAudioClips, false); }
int SpeechSoundController::Kill5EnemiesSingleShot() { return PlaySFX(kill5EnemiesSingleShotAudioClips, false); }
int SpeechSoundController::AirSupportAbilityRequest() { return PlaySFX(airSupportAbilityRequestAudioClips, false); }
int SpeechSoundController::MeshMode5Kills() { return PlaySFX(meshMode5KillsAudioClips, false); }
void SpeechSoundController::Death() { PlaySFX(deathAudioClips, false); }
int SpeechSoundController::BossArrives() { return PlaySFX(bossArrivesAudioClips, false); }

void SpeechSoundController::PlayGameStory() {
  if (!gameStoryAudioClip) return;
  // The voice has one source: a remark still playing would keep the narration from starting, and
  // the story's scroll follows the narration.
  if (SoundManager* manager = SoundManager::TryInstance()) manager->Stop(soundCategory);
  PlayClip(gameStoryAudioClip);
  if (menuGameStorySnapshot) menuGameStorySnapshot->TransitionTo(kStoryMixTransition);
  // A wait left over from an earlier start would switch the mix back in the middle of this
  // narration.
  if (gameStoryRunning_) StopRoutine(gameStorySequence_);
  gameStoryRunning_ = true;
  // The end is timed by the clip's length and not by watching the source, so the mix also returns
  // when effects are off and nothing sounds.
  gameStorySequence_ = StartRoutine(WaitGameStoryEnd(gameStoryAudioClip.length));
}

host::Routine SpeechSoundController::WaitGameStoryEnd(float seconds) {
  co_await host::WaitRealtime(seconds);
  // Cleared when the narration ends by itself, so a later StopGameStory does not change the
  // snapshot a second time.
  gameStoryRunning_ = false;
  if (menuSnapshot) menuSnapshot->TransitionTo(kStoryMixTransition);
}

void SpeechSoundController::StopGameStory() {
  StopClip(gameStoryAudioClip);
  // The mix is switched back here only while the wait is pending; cancelling the wait then keeps
  // it from doing the same later.
  if (gameStoryRunning_ && IsRoutineRunning(gameStorySequence_)) {
    if (menuSnapshot) menuSnapshot->TransitionTo(kStoryMixTransition);
    StopRoutine(gameStorySequence_);
  }
  gameStoryRunning_ = false;
}

float SpeechSoundController::GameStoryProgress() const {
  const SoundManager* manager = SoundManager::TryInstance();
  const int samples = gameStoryAudioClip.samples();
  // A clip without samples would mean dividing by zero, so it counts as no progress.
  if (manager == nullptr || samples <= 0) return 0.0f;
  // With 441000 of 882000 samples played this is 0.5. PlayPosition gives 0 when the narration is
  // not playing, so progress falls back to 0 after the end instead of staying at 1.
  const float progress = static_cast<float>(manager->PlayPosition(gameStoryAudioClip, soundCategory)) / static_cast<float>(samples);
  return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

}  // namespace vexa
