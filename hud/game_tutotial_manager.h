// The one-time tutorial panels the level flow triggers, the battle paused behind them. Each panel is
// a full-screen button; a press closes it once it has been up for 0.7 s, which resumes the battle.
// Showing a tutorial marks it seen in the profile; with `skipTutorials` set the battle resumes at
// once and nothing is marked.
#pragma once

#include <array>
#include <string_view>

#include "battle/level/tutorial_type.h"
#include "host/hook_handle.h"
#include "host/ref.h"
#include "host/singleton.h"

namespace vexa::host {
class Button;
}

namespace vexa {

struct Profile;

class GameTutotialManager : public host::Singleton<GameTutotialManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.GameTutotialManager";
  static constexpr int kTutorialCount = 12;
  static constexpr float kMinimumShowTime = 0.7f;

  bool skipTutorials = false;
  // The panels in `TutorialType` order (tapEmenyTutorialPanel ... noAmmoTutorialPanel).
  std::array<host::Ref<host::Button>, kTutorialCount> panels;
  bool tutorialActive = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowTutorial(TutorialType type);
  void CloseTutorial();

  host::Button* activePanel() const { return activePanel_.get(); }
  float tutorialDisplayTime() const { return tutorialDisplayTime_; }
  // The profile flag that records a tutorial as seen.
  static bool& FlagOf(Profile& profile, TutorialType type);

 private:
  host::Ref<host::Button> activePanel_;
  host::HookHandle tutorialDue_;
  float tutorialDisplayTime_ = 0.0f;
};

}  // namespace vexa
