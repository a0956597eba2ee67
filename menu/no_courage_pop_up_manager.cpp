#include "menu/no_courage_pop_up_manager.h"

#include "config/battle_gear_game_data.h"
#include "config/game_data.h"
#include "config/string_extension.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/text.h"
#include "menu/menu_scene_link.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/courage_counter.h"
#include "profile/counter_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

}  // namespace

std::string NoCouragePopUpManager::Message(const std::string& countdown) {
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  return "Currently, you have " + StringExtension::HtmlForColor("0 Courage", palette.notAvailableTextColor) +
         ", so you can\xE2\x80\x99t play. Either wait " + StringExtension::HtmlForColor(countdown, palette.kiwiColor) +
         " until Courage is restored or use Courage Refill Box";
}

void NoCouragePopUpManager::Init() {
  BasePopupManager::Init();
  isOpened = true;
  menu_ui::OnClick(playButton, [this] { OnPlay(); });
}

void NoCouragePopUpManager::Reinit() {
  BasePopupManager::Reinit();
  const int boxes = CurrentProfile().courageBoxCount;
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  menu_ui::SetText(availableCourageText, std::to_string(boxes) + " available");
  menu_ui::SetColor(availableCourageText, boxes > 0 ? palette.lightAquamarineColor : palette.notAvailableTextColor);
  // Without a box there is nothing to play with: the button says so by being off.
  menu_ui::SetInteractable(playButton, boxes > 0);
  menu_ui::SetColor(menu_ui::Caption(playButton.get()),
                    boxes > 0 ? palette.normalColorTextButton : palette.disableColorTextButton);
  boxUsed_ = false;
  lifesCounting = false;
  // The message is written on the first frame the popup shows.
  dt = 1.0f;
  Refresh();
}

void NoCouragePopUpManager::Deinit() {
  BasePopupManager::Deinit();
  ProfileManager::Instance().SaveProfile();
}

void NoCouragePopUpManager::ClosePopUp() {
  isOpened = false;
  BasePopupManager::ClosePopUp();
}

void NoCouragePopUpManager::Update() {
  if (!IsOpen() || !isOpened) return;
  dt += host::Engine::Current().time().unscaledDeltaTime();
  if (dt < 1.0f) return;
  dt = 0.0f;
  Refresh();
}

void NoCouragePopUpManager::Refresh() {
  // A courage has come back: the player can press Play on the screen underneath.
  if (CurrentProfile().playerCourage > 0) {
    lifesCounting = false;
    ClosePanel();
    return;
  }
  std::string countdown(kUnsynchronisedCountdown);
  const CourageCounter* counter = PlayerManager::Instance().courageCounter();
  // Before the backend has answered, the local countdown may be about to jump: no time is promised.
  if (PlayerManager::Instance().wasUpdateCounters && counter) {
    const int left = counter->LifesCounter();
    if (left != CounterManager::counterStopped && left >= 0) {
      countdown = CounterManager::FormattedCounter(left);
      lifesCounting = true;
    } else if (lifesCounting) {
      lifesCounting = false;
      ClosePanel();
      return;
    }
  }
  menu_ui::SetText(contentText, Message(countdown));
}

void NoCouragePopUpManager::OnPlay() {
  Profile& profile = CurrentProfile();
  // One box per opening, and only while no load is under way: the stage must be able to start, or
  // the box would be spent for nothing.
  if (boxUsed_ || profile.courageBoxCount <= 0 || MenuSceneLink::IsLoadingScene()) return;
  boxUsed_ = true;
  ClosePopUp();
  MenuSounds::Play(MenuSound::StageStartClick);
  PlayerManager& player = PlayerManager::Instance();
  const BattleGearGameData* box = GameData::Instance().battleGear().GetBattleGearGameDataByType(BattleGearType::CourageBox);
  player.BuyFullCourage(box ? static_cast<uint64_t>(std::max(box->Price(), 0)) : 0);
  player.PlayLevel();
  ProfileManager::Instance().SaveProfile();
}

}  // namespace vexa
