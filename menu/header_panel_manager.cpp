/*
 * Keeps the header's texts and level bar in step with the profile and, while the header is open,
 * runs the two incomes that depend on time: courage refill and token mining. PlayerManager's
 * change events refresh the parts they concern. Update polls CounterManager each frame and adds
 * what was earned through PlayerManager, but both incomes wait for wasUpdateCounters. Mined tokens
 * go either to the prize popup or to a count-up in the header, as wasShowMainingResult decides.
 */
#include "menu/header_panel_manager.h"

#include <string>

#include "config/game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/slider.h"
#include "host/text.h"
#include "menu/menu_fx_queue.h"
#include "menu/menu_ui.h"
#include "menu/prize_popup_manager.h"
#include "menu/resource_animation_fx.h"
#include "profile/counter_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

}  // namespace

std::string HeaderPanelManager::GetFormattingString(uint64_t value) {
  if (value == 0) return "0";
  const bool capped = value > kMaxShownAmount;
  const std::string digits = std::to_string(capped ? kMaxShownAmount : value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in wherever the digits still to come are a multiple of three: 1234567 has 6
    // left at index 1 and 3 left at index 4, which gives "1 234 567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  // The plus tells the player that the real amount is larger than the one shown.
  return capped ? grouped + "+" : grouped;
}

void HeaderPanelManager::Start() {
  // Read once, before any shift, because UpdateSlider places the bar relative to this position.
  if (levelSlider) initialSliderPosition = host::RectTransform::Of(levelSlider->gameObject()).anchoredPosition();
  // The economy tells the header when courage or resources change while the menu runs.
  changeListener_ = PlayerManager::Instance().AddChangeListener([this](PlayerManager::Change change) {
    if (change == PlayerManager::Change::Courage) UpdateCourages();
    if (change == PlayerManager::Change::Resources) UpdateResources();
  });
}

void HeaderPanelManager::OnDestroy() {
  // The listener captures this object, so it must be removed before the object goes. TryInstance
  // allows for a PlayerManager that is already gone, and 0 means that no listener was registered.
  if (auto* players = PlayerManager::TryInstance(); players && changeListener_ != 0) {
    players->RemoveChangeListener(changeListener_);
  }
}

void HeaderPanelManager::OpenPanel() { menu_ui::Show(currentPanel, true); }
void HeaderPanelManager::ClosePanel() { menu_ui::Show(currentPanel, false); }
bool HeaderPanelManager::IsOpen() const { return menu_ui::IsShown(currentPanel); }

void HeaderPanelManager::UpdateAll() {
  UpdatePlayerName();
  UpdateCourages();
  UpdateResources();
  UpdateLevel();
}

void HeaderPanelManager::UpdatePlayerName() {
  if (playerNameText) playerNameText->SetSupportRichText(false);  // a "<" in the name opens no tag
  menu_ui::SetText(playerNameText, CurrentProfile().playerName.value_or(""));
}

void HeaderPanelManager::UpdateResources() {
  UpdateExpirience();
  UpdateTokens();
  UpdateBatteries();
}

void HeaderPanelManager::UpdateExpirience() {
  menu_ui::SetText(expirienceText, GetFormattingString(CurrentProfile().playerExperience));
}
void HeaderPanelManager::UpdateTokens() {
  menu_ui::SetText(tokensText, GetFormattingString(CurrentProfile().playerTokens));
}
void HeaderPanelManager::UpdateBatteries() {
  menu_ui::SetText(batteriesText, GetFormattingString(CurrentProfile().playerBatteries));
}

void HeaderPanelManager::UpdateByType(BonusType type) {
  switch (type) {
    case BonusType::Tokens: UpdateTokens(); break;
    case BonusType::Experience: UpdateExpirience(); break;
    case BonusType::Batteries: UpdateBatteries(); break;
    // The remaining prize types have no resource figure to refresh here.
    default: break;
  }
}

void HeaderPanelManager::UpdateCourages() {
  menu_ui::SetText(couragesText, std::to_string(CurrentProfile().playerCourage) + "/" +
                                     std::to_string(GameData::Instance().gameObjects().Player().MaxCourage()));
}

void HeaderPanelManager::UpdateLevel() {
  const Profile& p = CurrentProfile();
  const PlayerGameData& player = GameData::Instance().gameObjects().Player();
  // The top level reads the same here as in the count-up, where the table answers 0 for it.
  UpdateSlider(player.GetPercentLevelForTotalExp(p.totalPlayerExperience),
               p.playerLevel >= player.MaxLevel() ? 0 : p.playerLevel);
}

void HeaderPanelManager::UpdateSlider(float value, int level) {
  // The level table answers 0 past its last level: the top level.
  menu_ui::SetText(levelText, level <= 0 ? std::string(kTopLevelText) : std::to_string(level));
  if (!levelSlider) return;
  levelSlider->SetMinValue(0.0f);
  levelSlider->SetMaxValue(1.0f);
  levelSlider->SetValue(value);
  // Room for a one-, two- or three-digit level number beside the bar.
  const float shift = level <= 0 ? 0.0f : level < 10 ? 40.0f : level < 100 ? 20.0f : 0.0f;
  // Measured from the stored start position, so repeated calls do not add up: level 7 puts the bar
  // 40 units to the left of it, level 42 puts it 20, and level 100 or the top level leaves it
  // there.
  host::RectTransform::Of(levelSlider->gameObject())
      .SetAnchoredPosition({initialSliderPosition.x - shift, initialSliderPosition.y});
}

// Builds the count-up for a prize but does not queue it; that is left to the caller, who must also
// expect null for prizes without a resource figure.
std::shared_ptr<ResourceAnimationFX> HeaderPanelManager::GetResourceMenuFXTask(const PrizeInfoDTO& prize) {
  switch (prize.type) {
    case BonusType::Tokens: return std::make_shared<ResourceAnimationFX>(tokensText.get(), prize);
    case BonusType::Experience: return std::make_shared<ResourceAnimationFX>(expirienceText.get(), prize);
    case BonusType::Batteries: return std::make_shared<ResourceAnimationFX>(batteriesText.get(), prize);
    default: return nullptr;
  }
}

void HeaderPanelManager::Update() {
  const Profile& p = CurrentProfile();
  if (!p.IsPlayerCreated() || !IsOpen()) return;
  PlayerManager& players = PlayerManager::Instance();
  CounterManager& counters = CounterManager::Instance();
  const int cap = GameData::Instance().gameObjects().Player().MaxCourage();

  if (p.playerCourage < cap) {
    if (!players.wasUpdateCounters) {
      // Until the backend has answered (or failed to) the local stamps may be stale: no refill,
      // no mining, and no countdown that could jump back.
      menu_ui::SetText(timeText, defaultCounterText);
      if (timeText) menu_ui::Show(&timeText->gameObject(), true);
      return;
    }
    // A stopped counter is only started in this frame; courage can be earned from the next poll
    // on.
    if (counters.LifesCounter() == CounterManager::counterStopped) {
      counters.StartCounter(CounterManager::CounterType::typeLife);
    } else if (const int earned = counters.UpdateLifesCounter(); earned > 0) {
      players.AddCourages(earned);
    }
    dt += host::Engine::Current().time().deltaTime();
    // The counter is polled every frame, but the text is rewritten about once a second.
    if (dt >= 1.0f) {
      dt = 0.0f;
      menu_ui::SetText(timeText, CounterManager::FormattedCounter(counters.LifesCounter()));
      if (timeText) menu_ui::Show(&timeText->gameObject(), true);
    }
  } else {
    if (timeText) menu_ui::Show(&timeText->gameObject(), false);
    // Stopping at full courage makes the next loss start a new countdown, so time spent at the cap
    // earns nothing.
    counters.StopLifeCounter();
  }
  // Reached with full or missing courage alike, except when the branch above returns to wait for
  // the backend; with full courage Mine makes that check itself.
  Mine();
}

void HeaderPanelManager::Mine() {
  const Profile& p = CurrentProfile();
  PlayerManager& players = PlayerManager::Instance();
  CounterManager& counters = CounterManager::Instance();
  if (p.playerStage < GameData::Instance().gameObjects().MiningEquipment().availableFromStage) {
    // The same value that marks a counter not yet started below, so mining begins with a fresh
    // countdown once the stage is reached.
    counters.SetCoinsCounter(-1);
  } else {
    // Returning here leaves wasShowMainingResult as it was, so tokens mined before the menu opened
    // can still go to the popup after the answer.
    if (!players.wasUpdateCounters) return;
    int64_t mined = 0;
    if (counters.CoinsCounter() == -1) {
      counters.StartCounter(CounterManager::CounterType::typeCoins);
    } else {
      mined = counters.UpdateCoinsCounter();
    }
    if (mined > 0) {
      const auto tokens = static_cast<uint64_t>(mined);
      Statistics& stats = StatisticsManager::Instance().currentStatistics;
      stats.leaderbordStats.generalLeaderbordStats.tokensMined += tokens;
      stats.generalStats.generalGeneralStats.totalTokensEarned += tokens;
      players.AddTokens(tokens);
      PrizePopupManager* popup = PrizePopupManager::TryInstance();
      if (players.wasShowMainingResult || !popup || !popup->IsBuilt()) {
        // Mined while the menu is open (or with no prize popup to present it): count them in.
        MenuFXQueue& queue = MenuFXQueue::Instance();
        // The tokens are already in the balance, so the count-up starts from the balance less the
        // mined amount: 20 mined on top of 500 counts from 500 to 520.
        queue.AddTask(std::make_shared<ResourceAnimationFX>(tokensText.get(), CurrentProfile().playerTokens - tokens,
                                                            tokens),
                      false);
        queue.StartTasks();
        players.wasShowMainingResult = true;
        return;
      }
      popup->ShowMining(tokens);
    }
  }
  // Set even when nothing was mined: the first pass with usable counters is the only chance for
  // the popup, and later tokens are counted up in the header.
  players.wasShowMainingResult = true;
}

}  // namespace vexa
