// The header above the pre-game screens: experience, tokens and batteries in a compact format, the
// player level with its progress bar, courage with the countdown to the next unit, and the tokens
// mined in real time. It drives the courage refill and mining every frame while it is shown, once
// the counters have been synchronised with the backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/bonus_type.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "host/vec2.h"
#include "menu/prize_info_dto.h"

namespace vexa::host {
class GameObject;
class Slider;
class Text;
}  // namespace vexa::host

namespace vexa {

class ResourceAnimationFX;

class HeaderPanelManager : public host::Singleton<HeaderPanelManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.HeaderPanelManager";
  static constexpr uint64_t kMaxShownAmount = 999999;
  static constexpr std::string_view kTopLevelText = "MAX";

  host::Ref<host::GameObject> currentPanel;
  host::Ref<host::Text> expirienceText;
  host::Ref<host::Text> levelText;
  host::Ref<host::Text> couragesText;
  host::Ref<host::Text> tokensText;
  host::Ref<host::Text> batteriesText;
  host::Ref<host::Text> playerNameText;
  host::Ref<host::Text> timeText;
  host::Ref<host::Slider> levelSlider;
  host::Vec2 initialSliderPosition;
  std::string defaultCounterText = "--:--";
  float dt = 1.0f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
  void UpdateAll();
  void UpdatePlayerName();
  void UpdateResources();
  void UpdateExpirience();
  void UpdateTokens();
  void UpdateBatteries();
  void UpdateByType(BonusType type);
  void UpdateCourages();
  void UpdateLevel();
  // A level of 0 (past the end of the level table) reads as the top level, "MAX".
  void UpdateSlider(float value, int level);
  // "0"; digits grouped by three with a space; above 999 999 the capped "999 999+".
  static std::string GetFormattingString(uint64_t value);
  // A count-up of the matching header amount for a resource prize; null for other prizes.
  std::shared_ptr<ResourceAnimationFX> GetResourceMenuFXTask(const PrizeInfoDTO& prize);

 private:
  void Mine();
  int changeListener_ = 0;
};

}  // namespace vexa
