/*
 * Runs the pre-game screen and keeps one of its four work panels shown at a time. A tap on a tab
 * or sub-tab moves the highlight in a toggle group, prepares the target panel, hides all four and
 * shows that one. Init wires the buttons, Reinit puts the screen into its starting state, and
 * Update handles the back key and refreshes the bonus buttons about once a second while the screen
 * is open. Managers and toggle groups are looked up on their scene objects at each use, so the
 * code tests them for null before calling them.
 */
#include "menu/pre_game_update_manager.h"

#include <string>

#include "config/game_data.h"
#include "config/upgrade_object_game_data.h"
#include "host/animator.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/attention_controller.h"
#include "menu/battle_gear_panel_manager.h"
#include "menu/bonus_manager.h"
#include "menu/header_panel_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_scene_link.h"
#include "menu/no_courage_pop_up_manager.h"
#include "menu/perks_panel_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/prize_popup_manager.h"
#include "menu/upgrade_not_possible_popup_manager.h"
#include "menu/toggle_button_group.h"
#include "menu/upgrade_panel_manager.h"
#include "menu/upgrade_types_manager.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/counter_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

ToggleButtonGroup* GroupOn(const host::Ref<host::GameObject>& object) {
  return object ? object->GetComponent<ToggleButtonGroup>() : nullptr;
}

// Using the enum's count entry as the number of types relies on the types being numbered from 0
// without gaps; the loops below cast a button index straight to a type.
constexpr int kUpgradeTypeCount = static_cast<int>(UpgradeTypeKey::UpgradeTypeKeyCount);

}  // namespace

ToggleButtonGroup* PreGameUpdateManager::TgButtonGroup() const { return GroupOn(currentPanel); }
ToggleButtonGroup* PreGameUpdateManager::UpgradesTBGroup() const { return GroupOn(upgradeTogglesPanel); }
ToggleButtonGroup* PreGameUpdateManager::EqTBGroup() const { return GroupOn(eqTogglesPanel); }

UpgradeTypesManager* PreGameUpdateManager::TypesManager() const {
  return upgradeTypesPanel ? upgradeTypesPanel->GetComponent<UpgradeTypesManager>() : nullptr;
}
UpgradePanelManager* PreGameUpdateManager::DetailManager() const {
  return upgradePanel ? upgradePanel->GetComponent<UpgradePanelManager>() : nullptr;
}

PerksPanelManager* PreGameUpdateManager::PerksManager() const {
  return perksPanel ? perksPanel->GetComponent<PerksPanelManager>() : nullptr;
}
BattleGearPanelManager* PreGameUpdateManager::GearManager() const {
  return battleGearPanel ? battleGearPanel->GetComponent<BattleGearPanelManager>() : nullptr;
}

void PreGameUpdateManager::ReturnFromStage() { MenuSceneLink::ReturnFromStage(); }

void PreGameUpdateManager::Init() {
  CloseAllPanels();

  menu_ui::OnClick(upgradeToggleButton, [this] {
    // A tap on the tab that is already on does nothing, so it cannot throw the player out of a
    // detail panel or back to the first sub-tab.
    if (ControlToggleButtonExtension::GetToggleState(upgradeToggleButton.get())) return;
    MenuSounds::Play(MenuSound::ButtonClick);
    if (auto* group = TgButtonGroup()) group->SelectButton(upgradeToggleButton.get());
    // This highlights the first sub-tab, whose handler opens type 0, so highlight and tiles agree
    // only while PlayerWeaponsKey is the first type.
    InitTogglesPanels();
    OpenPanel(upgradeTypesPanel.get(), UpgradeTypeKey::PlayerWeaponsKey);
  });

  menu_ui::OnClick(eqToggleButton, [this] {
    if (ControlToggleButtonExtension::GetToggleState(eqToggleButton.get())) return;
    MenuSounds::Play(MenuSound::ButtonClick);
    if (auto* group = TgButtonGroup()) group->SelectButton(eqToggleButton.get());
    menu_ui::Show(upgradeTogglesPanel, false);
    menu_ui::Show(eqTogglesPanel, true);
    if (auto* group = EqTBGroup()) group->SelectButton(battleGearToggleButton.get());
    OpenBattleGearPanel(true);
  });

  // A short list is reported but does not stop the setup: with 3 buttons for 4 types, the loop
  // below wires buttons 0 to 2 and the last type has no sub-tab.
  if (upgradeToggleButtons.size() < static_cast<std::size_t>(kUpgradeTypeCount)) {
    host::LogError("Menu scene: the pre-game screen has " + std::to_string(upgradeToggleButtons.size()) +
                   " upgrade sub-tabs for " + std::to_string(kUpgradeTypeCount) + " upgrade types");
  }
  // The button's index doubles as its upgrade type, so the order of the buttons in the scene must
  // match the enum. Buttons past the type count stay unwired, as their index would name no type.
  // The handler captures j by value because it runs after the loop has ended.
  for (std::size_t j = 0; j < upgradeToggleButtons.size() && j < static_cast<std::size_t>(kUpgradeTypeCount); ++j) {
    menu_ui::OnClick(upgradeToggleButtons[j], [this, j] {
      MenuSounds::Play(MenuSound::ButtonClick);
      if (auto* group = UpgradesTBGroup()) group->SelectButton(upgradeToggleButtons[j].get());
      OpenPanel(upgradeTypesPanel.get(), static_cast<UpgradeTypeKey>(j));
    });
  }

  menu_ui::OnClick(perksToggleButton, [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    if (auto* group = EqTBGroup()) group->SelectButton(perksToggleButton.get());
    // The view is recorded first, so that the markers worked out on the next line can take it into
    // account.
    PlayerManager::Instance().WasViewedPerks();
    UpdateAttentionStatus();
    OpenPerksPanel(true);
  });
  menu_ui::OnClick(battleGearToggleButton, [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    if (auto* group = EqTBGroup()) group->SelectButton(battleGearToggleButton.get());
    OpenBattleGearPanel(true);
  });

  menu_ui::OnClick(playButton, [this] { OnPlay(); });

  menu_ui::OnClick(dayBonusButton, [] {
    MenuSounds::Play(MenuSound::ButtonClick);
    BonusManager& bonus = BonusManager::Instance();
    // Both bonus buttons open the same menu, so the counter type has to be set before OpenMenu to
    // tell it which bonus was asked for.
    bonus.counterType = CounterManager::CounterType::typeDaily;
    bonus.OpenMenu();
    HeaderPanelManager::Instance().ClosePanel();
  });
  menu_ui::OnClick(hourBonusButton, [] {
    MenuSounds::Play(MenuSound::ButtonClick);
    BonusManager& bonus = BonusManager::Instance();
    bonus.counterType = CounterManager::CounterType::typeHourly;
    bonus.OpenMenu();
    HeaderPanelManager::Instance().ClosePanel();
  });

  // The Equipment tab leads to the battle gear and perks screens; until those are built its buttons
  // stay disabled rather than opening empty panels.
  const bool gearBuilt = GearManager() && GearManager()->IsBuilt();
  const bool perksBuilt = PerksManager() && PerksManager()->IsBuilt();
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  // Only a disabled button gets its caption recoloured here; an enabled one keeps the colour it
  // already has.
  auto enable = [&palette](host::Button* button, bool built) {
    menu_ui::SetInteractable(button, built);
    if (!built) menu_ui::SetColor(menu_ui::Caption(button), palette.disableColorTextButton);
  };
  // The tab opens up as soon as either of its screens is built, while each sub-tab button below
  // depends on its own screen alone.
  enable(eqToggleButton.get(), gearBuilt || perksBuilt);
  enable(battleGearToggleButton.get(), gearBuilt);
  enable(perksToggleButton.get(), perksBuilt);
  menu_ui::SetInteractable(dayBonusButton, false);
  menu_ui::SetInteractable(hourBonusButton, false);
}

void PreGameUpdateManager::OnPlay() {
  // A second press while the stage loads must neither spend nor sound anything.
  if (MenuSceneLink::IsLoadingScene()) return;
  // One unit of courage is enough: at 1 the stage is started and the method ends, at 0 the player
  // hears the refusal and gets the courage popup instead.
  if (CurrentProfile().playerCourage > 0) {
    MenuSounds::Play(MenuSound::StageStartClick);
    PlayerManager::Instance().PlayLevel();
    return;
  }
  MenuSounds::Play(MenuSound::DeniedAction);
  MenuSounds::Speak(MenuSpeech::LevelStartNoCourage);
  // The courage popups offer the way out; without courage the stage never starts from here.
  NoCouragePopUpManager::Instance().OpenMenu();
}

void PreGameUpdateManager::Reinit() {
  BonusManager::Instance().prevoiusPanel = currentPanel;
  InitHeaderPanel();
  UpdateStage();

  Profile& p = CurrentProfile();
  StatisticsManager& stats = StatisticsManager::Instance();
  // A reference into the current statistics, so the assignments below change what is saved and
  // sent. The stage goes into both the general and the leaderboard part, and both must be filled
  // before SaveCurrentStatistics and SendStatistics run.
  auto& general = stats.currentStatistics.generalStats.generalGeneralStats;
  general.mostReplayedStage = PlayerManager::Instance().MostReplayedLevel();
  general.currentStage = p.playerStage;
  stats.currentStatistics.leaderbordStats.generalLeaderbordStats.currentStage = p.playerStage;
  stats.SaveCurrentStatistics();
  stats.SendStatistics();

  // The once-a-second refresh enables them again.
  menu_ui::SetInteractable(dayBonusButton, false);
  menu_ui::SetInteractable(hourBonusButton, false);

  CloseAllPanels();
  // The tab's own handler ignores a tab that is already on, so the reset repeats its steps here
  // instead of relying on it. That way the tiles come back even if the player left from a detail
  // panel with the Upgrade tab selected.
  if (auto* group = TgButtonGroup()) group->SelectButton(upgradeToggleButton.get());
  InitTogglesPanels();
  OpenPanel(upgradeTypesPanel.get(), UpgradeTypeKey::PlayerWeaponsKey);
  SetOpenFlag(true);
}

void PreGameUpdateManager::Deinit() {
  // Makes the next opening of the screen update the counters again, as Update does so only while
  // this flag is set.
  isFirstUpdateCounter = true;
  HeaderPanelManager::Instance().ClosePanel();
  MainMenuManager::Instance().Reinit();
}

// Returns true when the step back was used up inside the screen, which happens only while the
// detail panel is shown. The type to return to comes from the tiles' manager, with the weapons
// type as the fallback when there is none.
bool PreGameUpdateManager::StepBackInside() {
  if (!menu_ui::IsShown(upgradePanel)) return false;
  const UpgradeTypesManager* types = TypesManager();
  OpenPanel(upgradeTypesPanel.get(), types ? types->CurrentType() : UpgradeTypeKey::PlayerWeaponsKey);
  return true;
}

void PreGameUpdateManager::InitHeaderPanel() {
  HeaderPanelManager& header = HeaderPanelManager::Instance();
  header.OpenPanel();
  if (needUpdateHeaderPanel) header.UpdateAll();
}

void PreGameUpdateManager::UpdateStage() {
  menu_ui::SetText(playerStageText, "STAGE " + std::to_string(CurrentProfile().playerStage));
}

// Changes only the sub-tab rows and their highlights; the caller still has to open the matching
// work panel. The hidden Equipment row is reset as well, so its highlight does not keep an earlier
// choice.
void PreGameUpdateManager::InitTogglesPanels() {
  menu_ui::Show(upgradeTogglesPanel, true);
  menu_ui::Show(eqTogglesPanel, false);
  if (auto* group = UpgradesTBGroup(); group && !upgradeToggleButtons.empty()) {
    group->SelectButton(upgradeToggleButtons.front().get());
  }
  if (auto* group = EqTBGroup()) group->SelectButton(battleGearToggleButton.get());
}

// The animator is optional: a panel without one simply has no flag to set.
void PreGameUpdateManager::SetOpenFlag(bool open) {
  if (!currentPanel) return;
  if (auto* animator = currentPanel->GetComponent<host::Animator>()) animator->SetBool(kOpenFlag, open);
}

// Covers the four work panels but not the sub-tab rows or the screen itself. A new work panel has
// to be added here, or it would stay visible when another one opens.
void PreGameUpdateManager::CloseAllPanels() {
  menu_ui::Show(upgradeTypesPanel, false);
  menu_ui::Show(upgradePanel, false);
  menu_ui::Show(battleGearPanel, false);
  menu_ui::Show(perksPanel, false);
}

// The tiles are prepared for the type before the panel is shown. The markers come last because
// UpdateAttentionStatus passes the call on to the tiles only while their panel is visible. A panel
// without an UpgradeTypesManager just gets the title and is shown.
void PreGameUpdateManager::OpenPanel(host::GameObject* panel, UpgradeTypeKey key) {
  menu_ui::SetText(panelTitle, GameData::Instance().upgrades().GetUpgradeTitleByKey(key));
  if (panel) {
    if (auto* types = panel->GetComponent<UpgradeTypesManager>()) types->InitPanel(key);
  }
  OpenPanel(panel);
  UpdateAttentionStatus();
}

void PreGameUpdateManager::OpenPanel(host::GameObject* panel) {
  CloseAllPanels();
  menu_ui::Show(panel, true);
}

// The detail panel is set up while hidden, then shown, and only then told to open. Without its
// manager the method returns before anything changes, so the tiles stay on screen.
void PreGameUpdateManager::OpenUpgradePanel(const UpgradeObjectGameData& upgrade) {
  UpgradePanelManager* detail = DetailManager();
  if (!detail) return;
  detail->InitPanel(upgrade);
  OpenPanel(upgradePanel.get());
  detail->OpenPanel();
  UpdateAttentionStatus();
}

void PreGameUpdateManager::OpenPerksPanel(bool) {
  PerksPanelManager* perks = PerksManager();
  // This check comes before the title is changed, so a screen that is not built leaves both the
  // title and the current panel as they were.
  if (!perks || !perks->IsBuilt()) return;
  menu_ui::SetText(panelTitle, "Perks");
  perks->InitPanel();
  OpenPanel(perksPanel.get());
}

void PreGameUpdateManager::OpenBattleGearPanel(bool) {
  BattleGearPanelManager* gear = GearManager();
  if (!gear || !gear->IsBuilt()) return;
  menu_ui::SetText(panelTitle, "Battle Gear");
  // Init runs before the panel is shown and the gear screen's own OpenPanel after it, the same
  // order as for the detail panel.
  gear->Init();
  OpenPanel(battleGearPanel.get());
  gear->OpenPanel();
}

// The Upgrade tab's marker stands for all upgrades together and each sub-tab's for one type. The
// tiles and the detail panel are refreshed only while shown; a hidden one catches up on opening,
// because the methods that open them call this after showing the panel.
void PreGameUpdateManager::UpdateAttentionStatus() {
  const UpgradeData& upgrades = GameData::Instance().upgrades();
  ControlAttentionExtension::SetAttentionStatus(upgradeToggleButton.get(), upgrades.NeedDrawAttentionForAnyUpgrade());
  for (std::size_t j = 0; j < upgradeToggleButtons.size() && j < static_cast<std::size_t>(kUpgradeTypeCount); ++j) {
    ControlAttentionExtension::SetAttentionStatus(upgradeToggleButtons[j].get(),
                                                  upgrades.NeedDrawAttentionByTypeKey(static_cast<UpgradeTypeKey>(j)));
  }
  if (menu_ui::IsShown(upgradeTypesPanel)) {
    if (auto* types = TypesManager()) types->UpdateAttentionStatus();
  }
  if (menu_ui::IsShown(upgradePanel)) {
    if (auto* detail = DetailManager()) detail->UpdateAttentionStatus();
  }
  // A marker on a tab that cannot be opened yet would promise what is not there.
  const bool perks = PerksManager() && PerksManager()->IsBuilt() && GameData::Instance().perks().NeedAttention();
  // Perks are the only source of a marker on the Equipment tab, so the tab and its perks button
  // share one value.
  ControlAttentionExtension::SetAttentionStatus(eqToggleButton.get(), perks);
  ControlAttentionExtension::SetAttentionStatus(perksToggleButton.get(), perks);
}

void PreGameUpdateManager::ShowBonusPopup(const PrizeInfoDTO& prize) {
  PrizePopupManager::Instance().ShowBonuses(prize);
  needUpdateHeaderPanel = true;
}

void PreGameUpdateManager::Update() {
  // Until a player exists isFirstUpdate stays set, so the check for a return from a stage is put
  // off rather than lost.
  if (!CurrentProfile().IsPlayerCreated()) return;
  if (isFirstUpdate) {
    isFirstUpdate = false;
    // Back from a stage: straight onto this screen.
    if (MenuSceneLink::WasPlayed()) {
      // Reinit fills the screen but does not show its root panel, so that is done here.
      menu_ui::Show(currentPanel, true);
      Reinit();
      SetOpenFlag(true);
    }
  }
  if (!IsOpen()) return;
  // The phone's back key does what the screen's Back button does; a popup on top keeps it.
  if (host::Engine::Current().input().GetBackKeyDown() && !IsCoveredByPopup()) {
    // The click may have closed the screen, and the steps below are meant for an open one, so the
    // frame's work ends here.
    BackButtonClick();
    return;
  }
  if (isFirstUpdateCounter) {
    // Whether or not the backend user exists yet: the checked request creates it first, and a
    // failure still marks the counters as synchronised from the local stamps.
    CounterManager::Instance().UpdateCounters();
    isFirstUpdateCounter = false;
  }
  // Frame times add up to the refresh interval. With frames of 0.4 s the sum goes 0.4, 0.8, 1.2,
  // and the third frame refreshes; the sum then restarts at 0 and the extra 0.2 is dropped, so an
  // interval can run slightly over a second. The field starts at 1, so the first open frame
  // refreshes at once.
  dt += host::Engine::Current().time().deltaTime();
  if (dt < 1.0f) return;
  RefreshBonuses();
  dt = 0.0f;
}

// A popup with no instance counts as not shown. Each popup that can lie over this screen needs an
// entry here, or the back key would act on the screen beneath it.
bool PreGameUpdateManager::IsCoveredByPopup() const {
  auto shown = [](const host::Ref<host::GameObject>& panel) { return menu_ui::IsShown(panel); };
  const auto* info = InfoPopupPanelManager::TryInstance();
  const auto* yesNo = PopupPanelManager::TryInstance();
  const auto* notPossible = UpgradeNotPossiblePopupManager::TryInstance();
  const auto* noCourage = NoCouragePopUpManager::TryInstance();
  const auto* prize = PrizePopupManager::TryInstance();
  return (info && info->IsShown()) || (yesNo && shown(yesNo->currentPanel)) || (notPossible && shown(notPossible->currentPanel)) ||
         (noCourage && shown(noCourage->currentPanel)) || (prize && shown(prize->currentPanel));
}

void PreGameUpdateManager::RefreshBonuses() {
  CounterManager& counters = CounterManager::Instance();
  if (counters.IsReadyDailyBonusCounter()) {
    menu_ui::SetText(dayTimerText, claimString);
    ControlAttentionExtension::SetAttentionStatus(dayBonusButton.get(), true);
    // The sound marks the change from counting to ready: the flag is set while the countdown runs
    // and cleared once the sound has played. It starts out false, so a bonus that is ready at the
    // very first refresh makes no sound.
    if (playDailyFx) {
      MenuSounds::Play(MenuSound::BonusAvailable);
      playDailyFx = false;
    }
  } else {
    menu_ui::SetText(dayTimerText, CounterManager::FormattedCounter(counters.DailyCounter()));
    ControlAttentionExtension::SetAttentionStatus(dayBonusButton.get(), false);
    playDailyFx = true;
  }
  // The same steps with a separate flag, so the sound of one bonus does not use up that of the
  // other.
  if (counters.IsReadyHourlyBonusCounter()) {
    menu_ui::SetText(hourTimerText, claimString);
    ControlAttentionExtension::SetAttentionStatus(hourBonusButton.get(), true);
    if (playHourlyFx) {
      MenuSounds::Play(MenuSound::BonusAvailable);
      playHourlyFx = false;
    }
  } else {
    menu_ui::SetText(hourTimerText, CounterManager::FormattedCounter(counters.HourlyCounter()));
    ControlAttentionExtension::SetAttentionStatus(hourBonusButton.get(), false);
    playHourlyFx = true;
  }
  // A bonus is claimable once its counter has stopped and the counters are synchronised (a stale
  // local stamp must not free a bonus twice), and only when the bonus screen exists.
  const bool ready = PlayerManager::Instance().wasUpdateCounters && BonusManager::Instance().IsBuilt();
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  // Unlike the helper in Init, this one sets the caption colour both ways, because these buttons
  // go back and forth between enabled and disabled.
  auto enable = [&palette](host::Button* button, bool on) {
    menu_ui::SetInteractable(button, on);
    menu_ui::SetColor(menu_ui::Caption(button), on ? palette.normalColorTextButton : palette.disableColorTextButton);
  };
  // Each button needs the shared condition and its own stopped counter, so until the counters are
  // synchronised both stay disabled whatever their values.
  enable(dayBonusButton.get(), ready && counters.DailyCounter() == CounterManager::counterStopped);
  enable(hourBonusButton.get(), ready && counters.HourlyCounter() == CounterManager::counterStopped);
}

}  // namespace vexa
