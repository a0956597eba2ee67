// The credits screen of the main menu: opened with OpenMenu and left with Back; its text rolls by
// itself (CreditsRoll) from the top at every opening.
#pragma once

#include <string_view>

#include "host/behaviour.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "menu/base_menu_manager.h"

namespace vexa::host {
class RectTransform;
}

namespace vexa {

class CreditsRollingMenuManager : public BaseMenuManager<CreditsRollingMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.CreditsRollingMenuManager";

  // The phone's back key does what Back does.
  void Update() override;
};

// On a scroll view: moves its content up at a steady pace on the real clock while the view is
// shown, starting from the top each time; a touch hands the scrolling to the player until the
// view is shown again.
class CreditsRoll : public host::Behaviour, public host::PointerDownReceiver {
 public:
  host::Ref<host::RectTransform> viewport;
  host::Ref<host::RectTransform> content;
  float unitsPerSecond = 60.0f;
  bool rolling = false;

  void OnEnable() override;
  void Update() override;
  void OnPointerDown(const host::PointerEventData& event) override;
};

}  // namespace vexa
