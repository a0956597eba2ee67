/*
 * Shows a tutorial panel over the paused battle and records it as seen. A TutorialDueAsked event
 * pauses the battle and calls ShowTutorial, which activates the panel and sets its profile flag;
 * Update then times the display until a press reaches CloseTutorial. tutorialActive ties these
 * together: it turns away new requests, runs the timer and permits the close. Each pause must be
 * matched by an UnPause, either on closing or when no panel can be shown.
 */
#include "hud/game_tutotial_manager.h"

#include "battle/battle_events.h"
#include "battle/level/universe_manager.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {

// Returns a reference into the profile, so a caller can set the flag as well as read it. The
// noammo case leaves the switch and shares the final return, which also gives the function a
// result for a value outside the enum.
bool& GameTutotialManager::FlagOf(Profile& p, TutorialType type) {
  switch (type) {
    case TutorialType::tapenemy: return p.enemiesTapTutorialIsShown;
    case TutorialType::reload: return p.reloadingTutorialIsShown;
    case TutorialType::rifleavailable: return p.autoRifleTutorialIsShown;
    case TutorialType::rocketavailable: return p.rocketGunTutorialIsShown;
    case TutorialType::grenadeavailable: return p.grenadesTutorialIsShown;
    case TutorialType::ramavailable: return p.batteringRamTutorialIsShown;
    case TutorialType::empavaiable: return p.EMPAbilityTutorialIsShown;
    case TutorialType::airsupportavailable: return p.airSupportTutorialIsShown;
    case TutorialType::meshglassesavailable: return p.meshGlassesTutorialIsShown;
    case TutorialType::batteriesavailable: return p.batterriesButtonTutorialIsShown;
    case TutorialType::hotreload: return p.hotReloadTutorialIsShown;
    case TutorialType::noammo: break;
  }
  return p.noAmmoTutorialIsShown;
}

void GameTutotialManager::Awake() {
  tutorialDue_ = host::Events().Subscribe<TutorialDueAsked>([this](TutorialDueAsked& due) {
    // Switched-off tutorials never pause: otherwise the battle would stop and resume every frame of
    // the stage while a rule holds (no flag is ever set for a skipped tutorial).
    if (tutorialActive || skipTutorials) return;
    // The pause comes first because ShowTutorial resumes the battle itself when it finds no panel;
    // in the other order the battle would stay stopped.
    UniverseManager::Instance().Pause();
    ShowTutorial(due.type);
    due.shown = true;
  });
}

void GameTutotialManager::Start() {
  for (const auto& panel : panels) {
    if (panel) panel->gameObject().SetActive(false);
  }
}

void GameTutotialManager::Update() {
  // Unscaled time keeps the minimum display time independent of the game's time scale.
  if (tutorialActive) tutorialDisplayTime_ += host::Engine::Current().time().unscaledDeltaTime();
}

void GameTutotialManager::ShowTutorial(TutorialType type) {
  const int index = static_cast<int>(type);
  // The enum value is the index into panels, so it is checked against the array's range before
  // use; an empty slot and a bad index are treated alike.
  host::Button* panel = index >= 0 && index < kTutorialCount ? panels[static_cast<size_t>(index)].get() : nullptr;
  if (skipTutorials || panel == nullptr) {
    // Without a panel the battle must not stay paused behind nothing; the tutorial stays unseen.
    if (!skipTutorials) host::LogError("Tutorials: no panel for tutorial " + std::to_string(index));
    if (UniverseManager* universe = UniverseManager::TryInstance()) universe->UnPause();
    return;
  }
  tutorialActive = true;
  tutorialDisplayTime_ = 0.0f;
  panel->gameObject().SetActive(true);
  // The panel may have been shown before; clearing keeps a single close listener on it.
  panel->onClick.RemoveAllListeners();
  panel->onClick.AddListener(*this, [this] { CloseTutorial(); });
  activePanel_ = host::Ref<host::Button>(panel);
  ProfileManager& profiles = ProfileManager::Instance();
  // Marked on showing, not on closing, so leaving the battle with the panel still open counts as
  // seen.
  FlagOf(profiles.Profile(), type) = true;
  profiles.MarkDirty();
}

void GameTutotialManager::CloseTutorial() {
  // A press after 0.5 s is ignored and one at 0.7 s or later closes. The tutorialActive test also
  // keeps a stray call from resuming a battle paused for another reason.
  if (!tutorialActive || tutorialDisplayTime_ < kMinimumShowTime) return;
  tutorialActive = false;
  if (activePanel_) activePanel_->gameObject().SetActive(false);
  activePanel_ = {};
  if (UniverseManager* universe = UniverseManager::TryInstance()) universe->UnPause();
}

}  // namespace vexa
