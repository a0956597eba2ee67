// The popup that opens over the pre-game screen when Play is pressed with no courage left: how long
// until the next courage comes back (refreshed once a second; "--:--" until the counters are
// synchronised), and the way to start anyway by using a stored courage refill box. Without a box
// its play button is not interactable and the count reads "0 available". It closes by itself when
// a courage comes back. A box is spent only when the stage can start, and only once.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_popup_manager.h"

namespace vexa {

class NoCouragePopUpManager : public BasePopupManager<NoCouragePopUpManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.NoCouragePopUpManager";
  static constexpr std::string_view kUnsynchronisedCountdown = "--:--";

  host::Ref<host::Text> availableCourageText;
  bool isOpened = false;
  float dt = 1.0f;
  bool lifesCounting = false;

  void Init() override;
  void Reinit() override;
  void Deinit() override;
  void Update() override;
  // Hides the popup and the screen underneath: the stage is starting.
  void ClosePopUp();

  // The message for a countdown text.
  static std::string Message(const std::string& countdown);

 private:
  void OnPlay();
  void Refresh();
  bool boxUsed_ = false;  // a box was spent for this opening: a second tap spends none
};

}  // namespace vexa
