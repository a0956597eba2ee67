/*
 * Runs the end-of-stage screen as one timed coroutine. Start hides every widget; a StageOutcome
 * event reaches GameOver, which starts Sequence once, and Sequence reveals the widgets group by
 * group. The counting and fading routines run beside it, and it waits at least as long as each
 * count lasts, so a new group does not appear over a running one. The continue button is shown
 * last and leads through SwitchToUpgradeMenu to the menu scene.
 */
#include "hud/finish_screen_manager.h"

#include <algorithm>

#include "audio/menu_sound_controller.h"
#include "audio/sound_manager.h"
#include "config/scene_loader.h"
#include "config/game_data.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/event_hub.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/log.h"
#include "host/text.h"
#include "hud/level_text_manager.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {

// Gives null when there is no sound manager, so each caller tests the result and the sequence runs
// on in silence.
MenuSoundController* Sounds() {
  SoundManager* sound = SoundManager::TryInstance();
  return sound ? &sound->menuSoundController() : nullptr;
}

template <class T>
void Show(const host::Ref<T>& target, bool shown = true) {
  if (!target) return;
  // A GameObject is switched directly, while a component such as Text or Image is switched through
  // the object that carries it. An unset reference is ignored, which makes every widget optional.
  if constexpr (std::is_same_v<T, host::GameObject>) {
    target->SetActive(shown);
  } else {
    target->gameObject().SetActive(shown);
  }
}

const PlayerGameData& Levels() { return GameData::Instance().gameObjects().Player(); }

}  // namespace

void FinishScreenManager::Awake() {
  // Heard from creation on: the battle reports the end of its stage from wherever it ends.
  stageSettled_ = host::Events().Subscribe<StageOutcome>([this](StageOutcome& outcome) { GameOver(outcome); });
}

void FinishScreenManager::Start() {
  // Everything starts hidden because Sequence only ever shows things; a widget left out of these
  // lists would be visible from the start of the stage.
  for (const auto* object : {&gameOverPanel, &stageCompletePanel, &stageFailedPanel, &experiencePanel, &resourcePanel,
                             &experienceLabel, &experienceIcon, &tokensLabel, &tokensIcon, &batteriesLabel,
                             &batteriesIcon, &perksPanel, &bonusLabel}) {
    Show(*object, false);
  }
  for (const auto* label : {&stageCompleteLabel, &stageFailedLabel, &currentLevelLabel, &nextLevelLabel, &experienceEarned,
                            &experienceBonusEarned, &tokensEarned, &tokensBonusEarned, &batteriesEarned}) {
    Show(*label, false);
  }
  Show(experienceBar, false);
  Show(experienceFillBar, false);
  for (const auto& slot : perksList) Show(slot, false);
  Show(gameOverContinueButton, false);
  if (stageEndFade) {
    stageEndFade->SetAlpha(0.0f);
    Show(stageEndFade, false);
  }
  if (gameOverContinueButton) {
    // Clearing first leaves exactly one listener, so a press asks for the menu scene once.
    gameOverContinueButton->onClick.RemoveAllListeners();
    gameOverContinueButton->onClick.AddListener(*this, [this] { SwitchToUpgradeMenu(); });
  }
}

void FinishScreenManager::GameOver(const StageOutcome& outcome) {
  // One sequence per stage, even if the end is reported twice.
  if (started_ || !gameObject().activeInHierarchy()) return;
  started_ = true;
  StartRoutine(Sequence(outcome));
}

host::Routine FinishScreenManager::FadeField(float duration) {
  // Without a fade picture the routine ends at once; Sequence keeps its own timer and is not
  // shortened by it.
  if (!stageEndFade) co_return;
  Show(stageEndFade);
  // Game time, as the wait it accompanies: the battle's pause stops tweens, not this.
  for (float t = 0.0f; t < duration;) {
    // Opacity grows linearly: with a duration of 2.0 s, t = 1.0 gives 0.6 * 1.0 / 2.0 = 0.3.
    stageEndFade->SetAlpha(kStageEndFadeAlpha * t / duration);
    co_await host::NextFrame();
    t += host::Engine::Current().time().deltaTime();
  }
  // The last frame seldom lands exactly on the duration, so the final opacity is set outright. A
  // zero duration skips the loop, and with it the division, and comes straight here.
  stageEndFade->SetAlpha(kStageEndFadeAlpha);
}

void FinishScreenManager::ShowLevel(int level, float fill) {
  // A level of zero or less is how the level table reports its top; it gets a full bar and no next
  // number. Otherwise level 7 is shown with 8 as the next.
  if (level <= 0) {
    if (currentLevelLabel) currentLevelLabel->SetText(std::string(kLevelPrefix) + "MAX");
    if (nextLevelLabel) nextLevelLabel->SetText("MAX");
    if (experienceFillBar) experienceFillBar->SetFillAmount(1.0f);
    return;
  }
  if (currentLevelLabel) currentLevelLabel->SetText(std::string(kLevelPrefix) + std::to_string(level));
  if (nextLevelLabel) nextLevelLabel->SetText(std::to_string(level + 1));
  if (experienceFillBar) experienceFillBar->SetFillAmount(fill);
}

void FinishScreenManager::SetBonus(host::Image& slot, const std::string& sprite, bool filled) {
  // The icon is the slot's first child, so a slot without children has nothing to fill and is left
  // as it is.
  if (slot.transform().childCount() == 0) return;
  host::GameObject& icon = slot.transform().GetChild(0)->gameObject();
  icon.SetActive(filled);
  if (auto* image = icon.GetComponent<host::Image>()) image->SetSprite(sprite);
}

// The outcome is held by value in the coroutine, since the event it came from is gone long before
// the last wait ends; perkSprites below refers into that copy.
host::Routine FinishScreenManager::Sequence(StageOutcome outcome) {
  running_ = true;
  const bool failed = outcome.result == LevelResult::failed;
  const float firstWait = failed ? 3.5f : 2.0f;
  // Started without waiting for it, so the field darkens during the same seconds that the next
  // line waits.
  StartRoutine(FadeField(firstWait));
  co_await host::Wait(firstWait);
  // The panels take over from the end banner, which has stayed up until now.
  if (LevelTextManager* banner = LevelTextManager::TryInstance()) banner->HideLevelText();

  const int stage = outcome.stage;
  const int levelExperience = outcome.levelExperience;
  const int bonusExperience = outcome.bonusExperience;
  const int levelCoins = outcome.levelCoins;
  const int bonusCoins = outcome.bonusCoins;
  const int levelBatteries = outcome.levelBatteries;
  const std::vector<std::string>& perkSprites = outcome.perkSprites;
  const Profile& profile = ProfileManager::Instance().Profile();

  Show(gameOverPanel);
  if (failed) {
    Show(stageFailedPanel);
    if (stageFailedLabel) stageFailedLabel->SetText("Stage " + std::to_string(stage) + " Failed");
    Show(stageFailedLabel);
    if (MenuSoundController* s = Sounds()) s->LevelFailed();
  } else {
    if (MenuSoundController* s = Sounds()) {
      // The test reads the profile's playerStage, not the stage in the outcome: values 1, 6 and 11
      // choose the boss sound, 2 to 5 the plain one.
      if (profile.playerStage >= 1 && (profile.playerStage - 1) % 5 == 0) {
        s->LevelCompleteBoss();
      } else {
        s->LevelComplete();
      }
    }
    Show(stageCompletePanel);
    if (stageCompleteLabel) stageCompleteLabel->SetText("Stage " + std::to_string(stage) + " Complete");
    Show(stageCompleteLabel);
  }
  co_await host::Wait(0.1f);

  Show(experiencePanel);
  Show(currentLevelLabel);
  Show(nextLevelLabel);
  Show(experienceBar);
  Show(experienceFillBar);
  const uint64_t target = profile.totalPlayerExperience;
  // Widened to 64 bits before adding, so two large int amounts cannot overflow.
  const int64_t earned = int64_t{levelExperience} + bonusExperience;
  // The profile total is taken to include this stage's earnings already, so the bar's starting
  // point is worked out backwards: a total of 1200 with 300 earned starts at 900. The min stops
  // the unsigned subtraction at zero when more was earned than the total holds.
  const uint64_t start = earned > 0 ? target - std::min(target, static_cast<uint64_t>(earned)) : target;
  const int startLevel = Levels().GetLevelForTotalExperience(start);
  // Level 0 at the starting point means the player was at the top before this stage, so there is
  // nothing to count and the bar shows MAX.
  if (startLevel == 0) {
    ShowLevel(0, 1.0f);
  } else if (earned > 0) {
    StartRoutine(CountLevelUp(start, target, 1.5f));
    if (MenuSoundController* s = Sounds()) s->LevelBarFill();
    // As long as the count started above, so the resource panel appears when the bar has stopped.
    co_await host::Wait(1.5f);
  } else {
    ShowLevel(startLevel, Levels().GetPercentLevelForTotalExp(start));
  }

  Show(resourcePanel);
  Show(experienceLabel);
  Show(experienceIcon);
  Show(experienceEarned);
  // The label counts in its own routine while this one waits the same 0.7 s. The tokens below
  // follow the same pattern.
  StartRoutine(CountUp(experienceEarned, 0, levelExperience, 0.7f));
  if (levelExperience > 0) {
    if (MenuSoundController* s = Sounds()) s->FinishScreenCountUp();
  }
  co_await host::Wait(0.7f);
  // Without a bonus the label stays hidden, as Start left it, and the sequence saves the 0.7 s.
  if (bonusExperience >= 1) {
    Show(experienceBonusEarned);
    StartRoutine(CountUp(experienceBonusEarned, 0, bonusExperience, 0.7f));
    if (MenuSoundController* s = Sounds()) s->FinishScreenCountUp();
    co_await host::Wait(0.7f);
  }

  Show(tokensLabel);
  Show(tokensIcon);
  Show(tokensEarned);
  StartRoutine(CountUp(tokensEarned, 0, levelCoins, 0.7f));
  if (levelCoins > 0) {
    if (MenuSoundController* s = Sounds()) s->FinishScreenCountUp();
  }
  co_await host::Wait(0.7f);
  if (bonusCoins >= 1) {
    Show(tokensBonusEarned);
    StartRoutine(CountUp(tokensBonusEarned, 0, bonusCoins, 0.7f));
    if (MenuSoundController* s = Sounds()) s->FinishScreenCountUp();
    co_await host::Wait(0.7f);
  }

  Show(batteriesLabel);
  Show(batteriesIcon);
  Show(batteriesEarned);
  StartRoutine(CountUp(batteriesEarned, 0, levelBatteries, 0.2f));
  if (levelBatteries > 0) {
    if (MenuSoundController* s = Sounds()) s->FinishScreenCountBattery();
  }
  // The count takes 0.2 s, so the batteries stand still for about 0.3 s before the perks appear.
  co_await host::Wait(0.5f);

  Show(perksPanel);
  Show(bonusLabel);
  // Slots and sprites pair up by index. With three slots and two sprites, two icons pop up 0.4 s
  // apart and the third slot appears at once with its icon hidden; sprites beyond the last slot
  // are not shown.
  for (size_t i = 0; i < perksList.size(); ++i) {
    host::Image* slot = perksList[i].get();
    if (slot == nullptr) continue;
    slot->gameObject().SetActive(true);
    if (i < perkSprites.size()) {
      SetBonus(*slot, perkSprites[i], true);
      if (MenuSoundController* s = Sounds()) s->FinishScreenBonusPopup();
      co_await host::Wait(0.4f);
    } else {
      SetBonus(*slot, {}, false);
    }
  }

  if (MenuSoundController* s = Sounds()) s->FinishScreenButtonPopup();
  Show(gameOverContinueButton);
  running_ = false;
}

host::Routine FinishScreenManager::CountUp(host::Ref<host::Text> label, int initial, int target, float duration) {
  if (label) label->SetText("+" + std::to_string(initial));
  float t = 0.0f;
  // The loop ends only after a frame that passed the duration, and in that frame k is clamped to
  // 1, so the label finishes on the target rather than just short of it.
  while (t <= duration) {
    co_await host::NextFrame();
    t += host::Engine::Current().time().deltaTime();
    const float k = duration > 0.0f ? std::min(1.0f, t / duration) : 1.0f;
    // The cast drops the fraction: counting from 0 to 25 at k = 0.5 gives 12.5 and shows +12.
    const int value = static_cast<int>(static_cast<float>(initial) + (static_cast<float>(target) - static_cast<float>(initial)) * k);
    if (label) label->SetText("+" + std::to_string(value));
  }
}

// Blends the total experience rather than the bar's fill, and asks the level table again each
// frame. The bar therefore empties and refills by itself when the total crosses into a new level.
host::Routine FinishScreenManager::CountLevelUp(uint64_t initial, uint64_t target, float duration) {
  int remembered = Levels().GetLevelForTotalExperience(initial);
  ShowLevel(remembered, Levels().GetPercentLevelForTotalExp(initial));
  float t = 0.0f;
  while (t <= duration) {
    co_await host::NextFrame();
    t += host::Engine::Current().time().deltaTime();
    const float k = duration > 0.0f ? std::min(1.0f, t / duration) : 1.0f;
    const float blended = static_cast<float>(initial) + (static_cast<float>(target) - static_cast<float>(initial)) * k;
    // Kept at zero or above because converting a negative float to an unsigned integer is
    // undefined.
    const uint64_t exp = static_cast<uint64_t>(std::max(0.0f, blended));
    const int level = Levels().GetLevelForTotalExperience(exp);
    ShowLevel(level, Levels().GetPercentLevelForTotalExp(exp));
    // Remembering the new level makes the sound play on the change and not on every later frame.
    // Reaching the top, where the table answers 0, counts as a change too.
    if (level != remembered) {
      remembered = level;
      levelUps_ += 1;
      if (MenuSoundController* s = Sounds()) s->LevelUp();
    }
  }
}

void FinishScreenManager::SwitchToUpgradeMenu() {
  if (MenuSoundController* s = Sounds()) s->ButtonClick();
  Show(gameOverPanel, false);
  SceneLoader* scenes = host::Engine::Current().services().Find<SceneLoader>();
  // The panel is already hidden here; without a scene loader the method can only log and stay in
  // this scene.
  if (scenes == nullptr) {
    host::LogError("No scene switcher: cannot return to the menu");
    return;
  }
  scenes->MarkPlayed();
  scenes->LoadScene(GameSceneType::Menu, false);
}

}  // namespace vexa
