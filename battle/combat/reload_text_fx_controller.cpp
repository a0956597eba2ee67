/*
 * Display calls store text, colour and timing in fields, and Update rewrites the widget from them
 * frame by frame. Blinking changes the opacity alone, while the countdown rebuilds the whole
 * string. Neither touches the widget while the level is in noupdate.
 */
#include "battle/combat/reload_text_fx_controller.h"

#include <cstdio>

#include "battle/level/level_play_manager.h"
#include "host/engine.h"
#include "host/text.h"

namespace vexa {

void ReloadTextFXController::DisplayText(const std::string& txt, float countdown, bool blink, float blnkRatio) {
  SetCountdown(countdown);
  // SetText paints the widget with textColor_, so the colour has to be chosen before it.
  textColor_ = whiteColor;
  SetText(txt, blink, blnkRatio);
}

void ReloadTextFXController::DisplayRedText(const std::string& txt, float countdown, bool blink, float blnkRatio) {
  SetCountdown(countdown);
  textColor_ = redColor;
  SetText(txt, blink, blnkRatio);
}

// Zero or a negative value clears a running countdown and leaves the text static.
void ReloadTextFXController::SetCountdown(float cd) {
  currentCountdown_ = 0.0f;
  isCountdown_ = false;
  countDownFrom = 0.0f;
  if (cd > 0.0f) {
    isCountdown_ = true;
    countDownFrom = cd;
  }
}

void ReloadTextFXController::SetText(const std::string& txt, bool blink, float br) {
  if (host::Text* widget = text.get()) {
    widget->SetText(txt);
    widget->SetColor(textColor_);
  }
  blinkRatio_ = br;
  isBlinking_ = blink;
  displayText_ = txt;
}

void ReloadTextFXController::Start() { flow_.Resolve(*this); }

void ReloadTextFXController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate) return;
  host::Engine& engine = host::Engine::Current();
  host::Text* widget = text.get();
  if (isBlinking_ && widget != nullptr) {
    host::Color c = textColor_;
    c.a = textAlphaCurve.Evaluate(static_cast<float>(engine.time().unscaledTime()) * blinkRatio_);
    widget->SetColor(c);
  }
  if (!isCountdown_) return;
  currentCountdown_ += engine.time().unscaledDeltaTime();
  if (currentCountdown_ > countDownFrom) {
    isCountdown_ = false;
    return;
  }
  // With countDownFrom at 3 and 0.6 seconds gone, the number reads 2.4.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(countDownFrom - currentCountdown_));
  if (widget != nullptr) widget->SetText(displayText_ + " " + seconds + "s");
}

}  // namespace vexa
