// The prize popup's one effect: the prize fades in, rests a second, then (for an amount of 6 or
// more) its amount drains to "x 0" while the header counts the same amount up. Completing it, by
// the queue or by a tap, leaves the header on the exact final amounts.
#pragma once

#include "host/ref.h"
#include "menu/menu_fx_task.h"
#include "menu/prize_info_dto.h"

namespace vexa {

class PrizePopupManager;

class ShowPrizeFX : public MenuFXTask {
 public:
  static constexpr float revealTime = 0.25f;
  static constexpr float pauseTime = 1.0f;
  static constexpr float countDownTime = 1.0f;

  ShowPrizeFX(PrizeInfoDTO prize, PrizePopupManager& popup);

  void Start() override;
  void Update() override;
  void Complete() override;

  PrizeInfoDTO prizeInfoDTO;
  host::Ref<PrizePopupManager> popupManager;
  float revealDt = 0.0f;
  float pauseDt = 0.0f;
  float countDownDt = 0.0f;
  bool wasSetHederTask = false;

 private:
  void SetAlpha(float alpha);
};

}  // namespace vexa
