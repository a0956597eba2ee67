// The finish screen of the Level scene: after the universe has paid out, a paced sequence shows the
// stage banner, fills the experience bar to the new player level, counts up the experience, tokens
// and batteries with their bonuses, shows the perks won and ends with the continue button, which
// returns to the menu. A player at the top of the level table sees "MAX", never level 0. While the
// stage's end plays out before the first panel (the end banner stays up meanwhile), the field
// darkens, so a stage that ended, by a fallen barrier or by a quit, reads as ending at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/stage_outcome.h"
#include "host/hook_handle.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/singleton.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class FinishScreenManager : public host::Singleton<FinishScreenManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.FinishScreenManager";
  static constexpr std::string_view kLevelPrefix = "<size=24>lvl </size>";

  host::Ref<host::GameObject> gameOverPanel;
  host::Ref<host::GameObject> stageCompletePanel;
  host::Ref<host::Text> stageCompleteLabel;
  host::Ref<host::GameObject> stageFailedPanel;
  host::Ref<host::Text> stageFailedLabel;
  host::Ref<host::GameObject> experiencePanel;
  host::Ref<host::Text> currentLevelLabel;
  host::Ref<host::Text> nextLevelLabel;
  host::Ref<host::Image> experienceBar;
  host::Ref<host::Image> experienceFillBar;
  host::Ref<host::GameObject> resourcePanel;
  host::Ref<host::GameObject> experienceLabel;
  host::Ref<host::GameObject> experienceIcon;
  host::Ref<host::Text> experienceEarned;
  host::Ref<host::Text> experienceBonusEarned;
  host::Ref<host::GameObject> tokensLabel;
  host::Ref<host::GameObject> tokensIcon;
  host::Ref<host::Text> tokensEarned;
  host::Ref<host::Text> tokensBonusEarned;
  host::Ref<host::GameObject> batteriesLabel;
  host::Ref<host::GameObject> batteriesIcon;
  host::Ref<host::Text> batteriesEarned;
  host::Ref<host::GameObject> perksPanel;
  host::Ref<host::GameObject> bonusLabel;
  // Perk slots: the slot's picture, with a first child that shows the perk won (hidden when empty).
  std::vector<host::Ref<host::Image>> perksList;
  host::Ref<host::Button> gameOverContinueButton;
  // A full-screen dark picture under the stage banners, faded in over the first wait (optional).
  host::Ref<host::Image> stageEndFade;
  // The fade's opacity when the first panel shows.
  static constexpr float kStageEndFadeAlpha = 0.6f;

  void Awake() override;
  void Start() override;

  void GameOver(const StageOutcome& outcome);
  void SwitchToUpgradeMenu();
  host::Routine CountUp(host::Ref<host::Text> label, int initial, int target, float duration);
  host::Routine CountLevelUp(uint64_t initial, uint64_t target, float duration);

  bool sequenceRunning() const { return running_; }
  // How many level-up sounds the bar has played (one per level crossed).
  int levelUps() const { return levelUps_; }

 private:
  host::Routine Sequence(StageOutcome outcome);
  host::Routine FadeField(float duration);
  void ShowLevel(int level, float fill);
  static void SetBonus(host::Image& slot, const std::string& sprite, bool filled);

  bool running_ = false;
  bool started_ = false;
  int levelUps_ = 0;
  host::HookHandle stageSettled_;
};

}  // namespace vexa
