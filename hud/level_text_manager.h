// The large two-line stage banners: stage start, boss arrival, stage complete and stage failed. Each
// sets its two lines and colour and plays the banner's animation; the banner shows for a moment of
// real time and hides again, a new banner replacing one that still shows. The two end banners
// (complete, failed) stay up until the finish screen takes over, so the end never shows a bare field.
#pragma once

#include <string_view>

#include "host/color.h"
#include "host/hook_handle.h"
#include "host/name_hash.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/singleton.h"
#include "battle/level/level_text.h"

namespace vexa::host {
class GameObject;
class Text;
}  // namespace vexa::host

namespace vexa {

class LevelTextManager : public host::Singleton<LevelTextManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.LevelTextManager";
  static constexpr int startStageTextAnimHash = host::NameHash("StartStageTextAnim");
  // How long a banner stays up, seconds of real time.
  static constexpr float kBannerSeconds = 2.5f;

  host::Ref<host::GameObject> levelTextPanel;
  host::Ref<host::Text> levelTextLabel;
  host::Ref<host::Text> levelTextCondition;
  host::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  host::Color completeColor{0.35f, 0.9f, 0.4f, 1.0f};
  host::Color failedColor{0.95f, 0.3f, 0.25f, 1.0f};
  host::Ref<host::GameObject> rootCanvas;

  void Awake() override;
  void Start() override;
  void ShowLevelText(LevelText text);
  void HideLevelText();

 private:
  host::Routine HideLater();
  host::RoutineHandle hide_;
  host::HookHandle bannerRaised_;
};

}  // namespace vexa
