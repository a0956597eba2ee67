// Runs a stage from its opening to its end: owns the play state every battle component checks first,
// plays the opening (camera, the hero walking in, the opening dialogue, the start banner), turns the
// pointer into pressed, held and released flags and into rays for the hero, refills energy, starts
// adrenaline once, watches for the win and triggers the one-time tutorials.
#pragma once

#include <string_view>
#include <vector>

#include "battle/level/level_play_state.h"
#include "config/level_result.h"
#include "battle/level/tutorial_type.h"
#include "host/name_hash.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/singleton.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class PlayerController;
class UniverseManager;
class SpawnManager;
class AdrenalinManager;
class MeshModeManager;
class AbilitiesManager;
class SoundManager;

class LevelPlayManager : public host::Singleton<LevelPlayManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.LevelPlayManager";
  // After the universe (-50) and the spawner (-40), before the enemies (-20).
  static constexpr int kExecutionOrder = -30;
  // The hero's place and turn at the opening.
  static constexpr host::Vec3 kHeroStartPosition{6.85f, 1.388f, 2.17f};
  static constexpr float kHeroStartTurn = 90.0f;
  static constexpr int startLevelAnimHash = host::NameHash("Start");

  LevelPlayState currentState = LevelPlayState::start;
  LevelResult levelResult = LevelResult::none;
  host::Vec3 playerStartTargetPos;
  float playerStartSpeed = 1.0f;
  bool isLMBDown = false;
  bool isLMBUp = false;
  bool isLMBHold = false;
  bool isHitInLocation = false;
  bool isCursorOverUI = false;
  int coinsPickupSoundsPlayed = 0;
  int experiencePickupSoundsPlayed = 0;
  int criticalHitSoundsPlayed = 0;
  int weaponMassKillsSoundsPlayed = 0;
  int deathsCount = 0;
  int currentReloads = 0;
  bool noAmmo = false;
  bool enemyAttackingFence = false;
  std::vector<host::Ref<host::GameObject>> listOfEnemiesAttackingFence;
  bool isAbility = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool TriggerTutorial(TutorialType type);
  void StartDialog();
  void CheckTutorials();
  bool CursorOverUI() const;
  bool HitInLocation() const;
  bool LMB() const;
  bool LMBUp() const;
  bool LMBHold() const;

  // Removes an object from the barrier attackers (a dead enemy).
  void RemoveAttacker(const host::GameObject& object);
  bool IsAttacking(const host::GameObject& object) const;

  float levelTime() const { return levelTime_; }
  bool adrenalinWasActive() const { return adrenalinWasActive_; }
  bool playerAnimationStarted() const { return playerAnimationStarted_; }

  // The dialogue identifier of a stage's opening, or "" when it has none.
  static std::string_view OpeningDialogue(int stage);

 private:
  void CheckRifleFire();
  host::Required<PlayerController> hero_;
  host::Required<UniverseManager> universe_;
  host::Required<SpawnManager> spawner_;
  host::Required<AdrenalinManager> adrenalin_;
  host::Required<MeshModeManager> mesh_;
  host::Required<AbilitiesManager> abilities_;
  host::Required<SoundManager> sound_;
  host::Routine OpeningSequence();
  void ComputeInput();

  bool playerAnimationStarted_ = false;
  float levelTime_ = 0.0f;
  bool adrenalinWasActive_ = false;
  bool gameStarted_ = false;
  float energyRecoveryTimeout_ = 1.0f;
  bool sequenceActive_ = false;
  bool holdFromLastFrame_ = false;
  int pauseListener_ = 0;
};

}  // namespace vexa
