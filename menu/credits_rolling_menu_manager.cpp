/*
 * Closes the credits screen on the back key and rolls the text by lowering the scroll view's
 * normalised position from 1 at the top to 0 at the bottom.
 */
#include "menu/credits_rolling_menu_manager.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/scroll_rect.h"
#include "menu/menu_back_key.h"

namespace vexa {

void CreditsRollingMenuManager::Update() {
  if (IsOpen() && MenuBackKey::Pressed()) BackButtonClick();
}

void CreditsRoll::OnEnable() {
  rolling = true;
  if (auto* scroll = gameObject().GetComponent<host::ScrollRect>()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void CreditsRoll::OnPointerDown(const host::PointerEventData&) { rolling = false; }

void CreditsRoll::Update() {
  if (!rolling || !viewport || !content) return;
  auto* scroll = gameObject().GetComponent<host::ScrollRect>();
  if (!scroll) return;
  const float range = content->height() - viewport->height();
  // Content that fits the viewport has nothing to roll, and a zero range would be divided by
  // below.
  if (range <= 0.0f) {
    rolling = false;
    return;
  }
  // Converts units to a share of the hidden height: 60 units a second over 1200 hidden units is
  // 0.05 a second, a roll of 20 seconds.
  const float step = unitsPerSecond * host::Engine::Current().time().unscaledDeltaTime() / range;
  const float next = scroll->verticalNormalizedPosition() - step;
  scroll->SetVerticalNormalizedPosition(next);
  if (next <= 0.0f) rolling = false;
}

}  // namespace vexa
