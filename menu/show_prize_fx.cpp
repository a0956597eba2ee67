/*
 * Drives the prize popup's own image, background and count text through a timed sequence, one
 * phase per frame of Update. The constructor only stores the prize and the popup; Start fills the
 * widgets at alpha 0, and Update then moves three timers in turn, reaching State::Finished when
 * the last needed one is full. The header's part is handed to MenuFXQueue as separate tasks, while
 * Complete brings the header up to date directly.
 */
#include "menu/show_prize_fx.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "fx/object_scaler_controller.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/header_panel_manager.h"
#include "menu/level_animation_fx.h"
#include "menu/menu_fx_queue.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/prize_popup_manager.h"
#include "menu/resource_animation_fx.h"

namespace vexa {

ShowPrizeFX::ShowPrizeFX(PrizeInfoDTO prize, PrizePopupManager& popup) : prizeInfoDTO(std::move(prize)), popupManager(&popup) {}

void ShowPrizeFX::SetAlpha(float alpha) {
  if (!popupManager) return;
  menu_ui::SetAlpha(popupManager->backgroundImage.get(), alpha);
  menu_ui::SetAlpha(popupManager->prizeImage.get(), alpha);
  if (popupManager->prizeCountText) popupManager->prizeCountText->SetAlpha(alpha);
}

void ShowPrizeFX::Start() {
  state = State::Started;
  MenuSounds::Play(MenuSound::ResourcePopup);
  if (!popupManager) return;
  menu_ui::SetSprite(popupManager->prizeImage, prizeInfoDTO.sprite);
  menu_ui::SetText(popupManager->prizeCountText, prizeInfoDTO.text);
  SetAlpha(0.0f);
  if (popupManager->currentPanel) {
    if (auto* scaler = popupManager->currentPanel->GetComponentInChildren<ObjectScalerController>()) {
      scaler->ForceScaleFX(0.2f, 0.2f, 1.12f, 1.1f);
    }
  }
}

void ShowPrizeFX::Update() {
  const float dt = host::Engine::Current().time().deltaTime();
  if (revealDt < revealTime) {
    revealDt += dt;
    // The last step usually overshoots, so the ratio is capped: 0.27 s over 0.25 s would give an
    // alpha of 1.08.
    SetAlpha(std::min(1.0f, revealDt / revealTime));
    return;
  }
  if (pauseDt < pauseTime) {
    pauseDt += dt;
    return;
  }
  // A prize of 5 skips this block and finishes right after the pause.
  if (prizeInfoDTO.value >= 6) {
    // This block runs on every countdown frame; the flag keeps the header tasks from being queued
    // again each time.
    if (!wasSetHederTask) {
      wasSetHederTask = true;
      MenuFXQueue& queue = MenuFXQueue::Instance();
      HeaderPanelManager& header = HeaderPanelManager::Instance();
      if (prizeInfoDTO.type == BonusType::Experience) {
        queue.AddTask(std::make_shared<LevelAnimationFX>(prizeInfoDTO.value), true);
      }
      queue.AddTask(header.GetResourceMenuFXTask(prizeInfoDTO), true);
    }
    if (countDownDt < countDownTime) {
      countDownDt += dt;
      const bool counted = prizeInfoDTO.type == BonusType::Tokens || prizeInfoDTO.type == BonusType::Experience ||
                           prizeInfoDTO.type == BonusType::Batteries;
      if (counted && popupManager) {
        // With a value of 10 and 0.25 s gone, left is 0.75 and the text reads "x 7". The lower
        // bound matters on the last frame, because a negative number must not reach the unsigned
        // cast.
        const double left = std::max(0.0, 1.0 - static_cast<double>(countDownDt) / countDownTime);
        menu_ui::SetText(popupManager->prizeCountText,
                         "x " + std::to_string(static_cast<uint64_t>(std::floor(left * static_cast<double>(prizeInfoDTO.value)))));
      }
      return;
    }
    if (popupManager) menu_ui::SetText(popupManager->prizeCountText, "x 0");
  }
  state = State::Finished;
}

void ShowPrizeFX::Complete() {
  SetAlpha(1.0f);
  HeaderPanelManager& header = HeaderPanelManager::Instance();
  if (prizeInfoDTO.type == BonusType::Experience) header.UpdateLevel();
  header.UpdateByType(prizeInfoDTO.type);
}

}  // namespace vexa
