/*
 * Presents a prize through the shared effect queue: ShowBonuses sets the header back to the
 * earlier amount, queues one effect and starts the queue, and the end of the queue closes the
 * popup, as does a tap when no serial task is left.
 */
#include "menu/prize_popup_manager.h"

#include <memory>
#include <string>

#include "config/game_data.h"
#include "host/button.h"
#include "menu/header_panel_manager.h"
#include "menu/menu_fx_queue.h"
#include "menu/show_prize_fx.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {

void PrizePopupManager::Init() {
  menu_ui::OnClick(button, [this] { OnTap(); });
}

void PrizePopupManager::ShowBonuses(const PrizeInfoDTO& prize) {
  menu_ui::Show(currentPanel, true);
  // The header may have heard of the grant already: it shows the amount before the prize until
  // the count-up brings it to the new total.
  HeaderPanelManager& header = HeaderPanelManager::Instance();
  switch (prize.type) {
    case BonusType::Tokens: menu_ui::SetText(header.tokensText, HeaderPanelManager::GetFormattingString(prize.StartValue())); break;
    case BonusType::Batteries:
      menu_ui::SetText(header.batteriesText, HeaderPanelManager::GetFormattingString(prize.StartValue()));
      break;
    case BonusType::Experience: {
      menu_ui::SetText(header.expirienceText, HeaderPanelManager::GetFormattingString(prize.StartValue()));
      const uint64_t total = ProfileManager::Instance().Profile().totalPlayerExperience;
      // The amounts are unsigned, so the subtraction is guarded: a total of 500 and a prize of 120
      // give 380, while a total of 100 gives 0 instead of wrapping round.
      const uint64_t before = total >= prize.value ? total - prize.value : 0;
      const PlayerGameData& player = GameData::Instance().gameObjects().Player();
      header.UpdateSlider(player.GetPercentLevelForTotalExp(before), player.GetLevelForTotalExperience(before));
      break;
    }
    default: break;
  }
  MenuFXQueue& queue = MenuFXQueue::Instance();
  queue.AddTask(std::make_shared<ShowPrizeFX>(prize, *this), false);
  // Set before StartTasks, so the callback is in place however soon the queue ends.
  queue.didQueueEnd = [this] { ClosePanel(); };
  queue.StartTasks();
}

void PrizePopupManager::ShowMining(uint64_t tokenCount) {
  ShowBonuses(PrizeInfoDTO{std::string(kTokensIcon), "x " + std::to_string(tokenCount), BonusType::Tokens, tokenCount});
}

void PrizePopupManager::OnTap() {
  MenuFXQueue& queue = MenuFXQueue::Instance();
  if (queue.SerialTasksCount() == 0) {
    ClosePanel();
    return;
  }
  // Skipping the tasks leaves the closing to the queue's end callback.
  queue.SkipParallelTasks();
  queue.SkipSerialTask();
}

void PrizePopupManager::ClosePanel() {
  menu_ui::Show(currentPanel, false);
  if (auto* queue = MenuFXQueue::TryInstance()) queue->didQueueEnd = nullptr;
}

}  // namespace vexa
