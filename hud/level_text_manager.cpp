/*
 * Turns a raised banner event into two lines of text in one colour, shown on a panel that a timed
 * routine hides again. Awake subscribes to the event, Start hides the panel, and ShowLevelText
 * fills the labels before it switches the panel on and triggers the animation. ShowLevelText and
 * HideLevelText share the hide_ handle, so at most one pending hide counts.
 */
#include "hud/level_text_manager.h"

#include <string>

#include "battle/battle_events.h"
#include "battle/level/universe_manager.h"
#include "host/animator.h"
#include "host/game_object.h"
#include "host/text.h"

namespace vexa {

void LevelTextManager::Awake() {
  bannerRaised_ = host::Events().Subscribe<BannerRaised>([this](BannerRaised& e) { ShowLevelText(e.text); });
}

void LevelTextManager::Start() {
  if (levelTextPanel) levelTextPanel->SetActive(false);
}

void LevelTextManager::ShowLevelText(LevelText text) {
  std::string first;
  std::string second;
  host::Color colour = normalColor;
  switch (text) {
    case LevelText::bossMode:
      first = "Boss";
      second = "Has Arrived!!!";
      break;
    // Without a universe the banner still shows, as "Stage 0".
    case LevelText::levelStart: {
      const UniverseManager* universe = UniverseManager::TryInstance();
      first = "Stage " + std::to_string(universe ? universe->currentStage : 0);
      second = "Start";
      break;
    }
    case LevelText::levelFailed:
      first = "Stage";
      second = "Failed";
      colour = failedColor;
      break;
    case LevelText::levelComplete:
      first = "Stage";
      second = "Complete";
      colour = completeColor;
      break;
  }
  if (levelTextLabel) {
    levelTextLabel->SetText(first);
    levelTextLabel->SetColor(colour);
  }
  if (levelTextCondition) {
    levelTextCondition->SetText(second);
    levelTextCondition->SetColor(colour);
  }
  if (!levelTextPanel) return;
  levelTextPanel->SetActive(true);
  if (auto* animator = levelTextPanel->GetComponent<host::Animator>()) animator->SetTrigger(startStageTextAnimHash);
  // A timer left from an earlier banner would cut this one short: with a second banner 2.0 s after
  // the first, the old timer would hide it after 0.5 s. End banners need this too, as they start
  // no timer.
  StopRoutine(hide_);
  const bool stageEnd = text == LevelText::levelFailed || text == LevelText::levelComplete;
  if (!stageEnd && gameObject().activeInHierarchy()) hide_ = StartRoutine(HideLater());
}

void LevelTextManager::HideLevelText() {
  StopRoutine(hide_);
  if (levelTextPanel) levelTextPanel->SetActive(false);
}

host::Routine LevelTextManager::HideLater() {
  co_await host::WaitRealtime(kBannerSeconds);
  if (levelTextPanel) levelTextPanel->SetActive(false);
}

}  // namespace vexa
