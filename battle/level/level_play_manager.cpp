/*
 * Drives a stage frame by frame from its opening to its end. Update reads the pointer into flags
 * and then, while the state is playing, runs the tutorials, the hero's shots, the barrier remarks,
 * the win check, the energy refill and adrenaline in that order. The first update in the start
 * state launches OpeningSequence, a routine that hands over to playing once the dialogue is gone.
 * Tutorials, dialogues and banners are reached through battle events, some of which carry an
 * answer back in the event itself. Start has to run first, since it resolves the components the
 * rest relies on.
 */
#include "battle/level/level_play_manager.h"

#include <algorithm>

#include "audio/level_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/combat/abilities_manager.h"
#include "battle/combat/adrenalin_manager.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "host/animator.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/event_system.h"
#include "host/game_object.h"
#include "host/log.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {

// A listener writes its answer into the event, which is read straight after the raise, so it has
// to answer within the call.
bool DialogueShown() {
  DialogueShownAsked asked;
  RaiseBattleEvent(asked);
  return asked.shown;
}

}  // namespace

void LevelPlayManager::CheckRifleFire() {
  if (WeaponController* weapon = hero_->currentWeapon.get()) weapon->CheckRifleFire();
}

void LevelPlayManager::Start() {
  hero_.Resolve(*this);
  universe_.Resolve(*this);
  spawner_.Resolve(*this);
  adrenalin_.Resolve(*this);
  mesh_.Resolve(*this);
  abilities_.Resolve(*this);
  sound_.Resolve(*this);
  currentState = LevelPlayState::start;
  levelResult = LevelResult::none;
  listOfEnemiesAttackingFence.clear();
  // Starting at a full second makes the first refill come on the first playing frame that finds
  // energy missing, with no wait.
  energyRecoveryTimeout_ = 1.0f;
  // Going to the background during the battle opens the pause menu, and only then: a stage that has
  // ended (or is paused already) stays as it is.
  pauseListener_ = PlayerManager::Require("VEXA.LevelPlayManager").AddChangeListener([this](PlayerManager::Change change) {
    if (change != PlayerManager::Change::LevelPaused || currentState != LevelPlayState::playing) return;
    RaiseBattleEvent(BattleInterrupted{});
  });
}

void LevelPlayManager::OnDestroy() {
  // Zero means Start never registered the listener. The listener captures this, so it must not
  // outlive the component.
  if (pauseListener_ != 0) {
    // Teardown: the profile's manager may have gone first.
    if (PlayerManager* economy = PlayerManager::TryInstance()) economy->RemoveChangeListener(pauseListener_);
  }
}

bool LevelPlayManager::CursorOverUI() const {
  host::EventSystem* events = host::EventSystem::TryCurrent();
  if (events == nullptr) return false;
  if (events->IsPointerOverWidget(host::EventSystem::kMousePointerId)) return true;
  const host::Input& input = host::Engine::Current().input();
  if (input.touchCount() > 0) {
    const host::Touch touch = input.GetTouch(0);
    // A first finger that has just lifted or been cancelled no longer counts as over the
    // interface.
    if (touch.phase == host::TouchPhase::Began || touch.phase == host::TouchPhase::Moved ||
        touch.phase == host::TouchPhase::Stationary) {
      return events->IsPointerOverWidget(touch.fingerId);
    }
  }
  return false;
}

bool LevelPlayManager::LMB() const { return host::Engine::Current().input().GetMouseButtonDown(0); }

bool LevelPlayManager::LMBUp() const {
  return host::Engine::Current().input().GetMouseButtonUp(0) && holdFromLastFrame_;
}

bool LevelPlayManager::LMBHold() const {
  const host::Input& input = host::Engine::Current().input();
  // The press frame itself is left out, so down and hold are not both true in one frame.
  return input.GetMouseButton(0) && !input.GetMouseButtonDown(0);
}

bool LevelPlayManager::HitInLocation() const { return LMB() && !CursorOverUI(); }

// The order matters: last frame's hold is saved before isLMBHold is overwritten, because LMBUp
// reads it. A press on frame 1, a hold on frame 2 and a release on frame 3 give down, hold and up
// in turn.
void LevelPlayManager::ComputeInput() {
  holdFromLastFrame_ = isLMBHold;
  isLMBDown = LMB();
  isLMBUp = LMBUp();
  isLMBHold = LMBHold();
  if (isLMBUp) {
    isLMBHold = false;
    isLMBDown = false;
  }
  isCursorOverUI = CursorOverUI();
  isHitInLocation = isLMBDown && !isCursorOverUI;
}

void LevelPlayManager::RemoveAttacker(const host::GameObject& object) {
  // References that no longer resolve go in the same pass, since a leftover one would keep the
  // list from becoming empty and the barrier would count as attacked.
  std::erase_if(listOfEnemiesAttackingFence,
                [&](const host::Ref<host::GameObject>& r) { return r.unsafePointer() == &object || !r; });
}

bool LevelPlayManager::IsAttacking(const host::GameObject& object) const {
  return std::any_of(listOfEnemiesAttackingFence.begin(), listOfEnemiesAttackingFence.end(),
                     [&](const host::Ref<host::GameObject>& r) { return r.get() == &object; });
}

void LevelPlayManager::Update() {
  host::Engine& engine = host::Engine::Current();
  // Clearing the flags keeps a press held into an ability or the end of the stage from coming back
  // as a release: the next ComputeInput copies a false hold.
  if (currentState == LevelPlayState::noupdate || isAbility) {
    isLMBHold = isLMBDown = isLMBUp = false;
    CheckRifleFire();
    return;
  }
  deathsCount = 0;
  ComputeInput();

  if (currentState == LevelPlayState::playing) {
    levelTime_ += engine.time().unscaledDeltaTime();
    if (levelTime_ >= 1.0f) CheckTutorials();
    // A tutorial may have paused the battle just now.
    if (currentState != LevelPlayState::playing) return;

    // The weapon is told here because the cleared hold means that a release on the next frame will
    // not set isLMBUp.
    if (isCursorOverUI) {
      isLMBHold = false;
      isHitInLocation = false;
      CheckRifleFire();
    }
    if (isHitInLocation || isLMBHold) {
      if (host::Camera* camera = UniverseManager::MainCamera()) {
        const host::Ray ray = camera->ScreenPointToRay(engine.input().mousePosition());
        hero_->CheckHitForRay(ray.origin, ray.direction);
      }
    }
    if (isLMBUp) CheckRifleFire();

    // enemyAttackingFence remembers the last state seen, so each remark is asked for once per
    // change and not on every frame.
    if (!listOfEnemiesAttackingFence.empty() && !enemyAttackingFence) {
      enemyAttackingFence = true;
      HeroSpeech::Say(Remark::EnemyStartsAttackingFence);
    } else if (listOfEnemiesAttackingFence.empty() && enemyAttackingFence) {
      enemyAttackingFence = false;
      HeroSpeech::Say(Remark::KillEnemyAttackingFence);
    }

    UniverseManager& universe = *universe_;
    // Empty lists alone do not win, as the field can be empty between waves or before the bosses
    // arrive. The spawner reports spawningComplete when nothing more is to come.
    if (spawner_->currentState == SpawnState::spawningComplete && universe.enemiesObject.empty() &&
        universe.bossObjects.empty()) {
      universe.GameOver(LevelResult::complete);
      return;
    }

    if (!universe.FullEnergy()) {
      energyRecoveryTimeout_ += engine.time().deltaTime();
      // Summed float frame times fall a hair short of a whole second: sixty 1/60 s frames make one.
      if (energyRecoveryTimeout_ >= 1.0f - 1e-4f) {
        energyRecoveryTimeout_ = 0.0f;
        universe.RecoverEnergy();
      }
    }

    // The flag is never cleared here, so a barrier that recovers and drops again does not start
    // adrenaline a second time.
    if (!adrenalinWasActive_ && universe.fenceHP <= universe.adrenalineActivationThreshold) {
      adrenalinWasActive_ = true;
      adrenalin_->EnableAdrenalin(universe.adrenalineTime);
    }
  }

  // From the next frame on, the early return at the top keeps the stage still.
  if (currentState == LevelPlayState::gameover) {
    host::LogInfo("Game over");
    currentState = LevelPlayState::noupdate;
  }

  // The state stays at start until the routine ends, so gameStarted_ is what prevents a second
  // routine on the next frame.
  if (currentState == LevelPlayState::start && !gameStarted_) {
    gameStarted_ = true;
    StartRoutine(OpeningSequence());
  }

  // Walks the hero in while OpeningSequence waits. MoveTowards stops at the target without passing
  // it.
  if (playerAnimationStarted_) {
    {
      host::Transform& t = hero_->transform();
      t.SetPosition(host::Vec3::MoveTowards(t.position(), playerStartTargetPos, playerStartSpeed * engine.time().deltaTime()));
    }
  }
}

host::Routine LevelPlayManager::OpeningSequence() {
  CameraController* camera = universe_->mainCameraController.get();
  if (camera) camera->LevelStartAnimation();
  sound_->levelSoundController().AmbientStart();
  {
    PlayerController* hero = &*hero_;
    host::Transform& t = hero->transform();
    t.SetPosition(kHeroStartPosition);
    t.Rotate(host::Vec3::up(), kHeroStartTurn);
    if (auto* animator = hero->gameObject().GetComponentInChildren<host::Animator>(true)) animator->SetTrigger(startLevelAnimHash);
  }
  playerAnimationStarted_ = true;
  // Without a camera the walk lasts just 0.2 seconds.
  co_await host::Wait((camera ? camera->GetStartAnimationDuration() : 0.0f) + 0.2f);

  playerAnimationStarted_ = false;
  StartDialog();
  co_await host::WaitWhile(DialogueShown);

  HeroSpeech::Say(Remark::LevelStart);
  RaiseBattleEvent(BannerRaised{LevelText::levelStart});
  RaiseBattleEvent(OpeningFinished{});
  // A pause taken during the opening (the dialogue) is over by now; the stage may also have ended.
  if (currentState == LevelPlayState::start) currentState = LevelPlayState::playing;
}

std::string_view LevelPlayManager::OpeningDialogue(int stage) {
  switch (stage) {
    case 1: return "1lvl";
    case 21: return "21lvl";
    case 41: return "41lvl";
    case 51: return "51lvl";
    case 71: return "71lvl";
    case 91: return "91lvl";
    case 111: return "111lvl";
    case 131: return "131lvl";
    case 151: return "151lvl";
    case 171: return "171lvl";
    case 200: return "200lvl";
    default: return {};
  }
}

void LevelPlayManager::StartDialog() {
  const std::string_view id = OpeningDialogue(universe_->currentStage);
  if (id.empty()) return;
  RaiseBattleEvent(DialogueBegan{id});
}

bool LevelPlayManager::TriggerTutorial(TutorialType type) {
  // The tutorials pause the battle when they show one, and only then.
  TutorialDueAsked due{type, false};
  RaiseBattleEvent(due);
  return due.shown;
}

// The order of the checks is their priority: the first tutorial that shows ends the call, so two
// never start together. One whose trigger answers false lets the next be tried. Most unlock
// tutorials compare the stage for equality and so are due just on the stage that brings the item.
void LevelPlayManager::CheckTutorials() {
  const Profile& p = ProfileManager::Instance().Profile();
  const UniverseManager& universe = UniverseManager::Instance();
  const GameObjectsData& objects = GameData::Instance().gameObjects();
  const int stage = universe.currentStage;
  auto usable = [](Ability ability) {
    AbilityUsableAsked asked{ability, false};
    RaiseBattleEvent(asked);
    return asked.usable;
  };
  WeaponController* weapon = hero_->currentWeapon.get();

  if (!p.enemiesTapTutorialIsShown && stage == 1 && TriggerTutorial(TutorialType::tapenemy)) return;
  // Due with 0, 1 or 2 rounds left; a negative count is left out.
  if (!p.reloadingTutorialIsShown && stage == 1 && weapon != nullptr && weapon->bulletsInClip >= 0 &&
      weapon->bulletsInClip < 3 && TriggerTutorial(TutorialType::reload)) {
    return;
  }
  if (!p.autoRifleTutorialIsShown && stage == objects.Rifle().availableFromStage &&
      TriggerTutorial(TutorialType::rifleavailable)) {
    return;
  }
  if (!p.rocketGunTutorialIsShown && stage == objects.RocketLauncher().availableFromStage &&
      TriggerTutorial(TutorialType::rocketavailable)) {
    return;
  }
  if (!p.grenadesTutorialIsShown && stage == objects.ExplosionGrenades().availableFromStage &&
      usable(Ability::grenade) && TriggerTutorial(TutorialType::grenadeavailable)) {
    return;
  }
  if (!p.batteringRamTutorialIsShown && usable(Ability::ram) && stage == objects.BatteringRam().availableFromStage &&
      TriggerTutorial(TutorialType::ramavailable)) {
    return;
  }
  if (!p.EMPAbilityTutorialIsShown && usable(Ability::empfield) && stage == objects.EMPField().availableFromStage &&
      TriggerTutorial(TutorialType::empavaiable)) {
    return;
  }
  if (!p.airSupportTutorialIsShown && usable(Ability::airsupport) &&
      stage == objects.AirSupport().availableFromStage && TriggerTutorial(TutorialType::airsupportavailable)) {
    return;
  }
  if (!p.meshGlassesTutorialIsShown && mesh_->MeshModeAvailable() &&
      TriggerTutorial(TutorialType::meshglassesavailable)) {
    return;
  }
  const bool dragging = abilities_->abilityIsDragging;
  // This one stays due on later stages too. With a maxEnergy of 5 the limit is 2.5, so an energy
  // of 2 qualifies and 3 does not.
  if (!p.batterriesButtonTutorialIsShown && stage >= objects.Generator().availableFromStage &&
      universe.energy <= universe.maxEnergy / 2.0f && !dragging && TriggerTutorial(TutorialType::batteriesavailable)) {
    return;
  }
  if (!p.hotReloadTutorialIsShown) {
    // The third reload schedules the tutorial once, and sequenceActive_ stops it from being
    // scheduled again on the following frames. Until the profile marks it as shown, the noammo
    // check below waits.
    if (sequenceActive_) return;
    if (stage > 1 && currentReloads > 2) {
      sequenceActive_ = true;
      // Paused with the battle, like every tween; not retried when another tutorial shows by then.
      host::Engine::Current().tweens().DelayedCall(1.0f, [this] { TriggerTutorial(TutorialType::hotreload); }).SetLink(*this);
      return;
    }
  }
  if (!p.noAmmoTutorialIsShown && noAmmo) TriggerTutorial(TutorialType::noammo);
}

}  // namespace vexa
