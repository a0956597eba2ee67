/*
 * Runs one text through a small state machine: DisplayText restarts it at zero opacity, and Update
 * carries it through fade-in, hold and fade-out back to idle. Each phase counts its own timer
 * against the duration given for it. ResetText is both the start and the end of a run, so no timer
 * or opacity carries over from an interrupted text.
 */
#include "hud/info_text_controller.h"

#include "host/canvas_group.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/text.h"

namespace vexa {

void InfoTextController::Start() { ResetText(); }

void InfoTextController::ResetText() {
  currentState_ = TextState::idle;
  if (textObject) textObject->gameObject().SetActive(false);
  SetOpacity(0.0f);
  fadeInTimeout_ = fadeOutTimeout_ = displayTimeout_ = 0.0f;
}

void InfoTextController::SetOpacity(float value) {
  if (!textObject) return;
  if (auto* group = textObject->gameObject().GetComponent<host::CanvasGroup>()) {
    group->SetAlpha(value);
  } else {
    textObject->SetAlpha(value);
  }
}

float InfoTextController::opacity() const {
  if (!textObject || !textObject->gameObject().activeInHierarchy()) return 0.0f;
  if (auto* group = textObject->gameObject().GetComponent<host::CanvasGroup>()) return group->alpha();
  return textObject->alpha();
}

void InfoTextController::DisplayText(const std::string& text, float fadeInTime, float displayTime, float fadeOutTime) {
  ResetText();
  fadeInDuration_ = fadeInTime;
  displayDuration_ = displayTime;
  fadeOutDuration_ = fadeOutTime;
  if (textObject) {
    textObject->gameObject().SetActive(true);
    textObject->SetText(text);
  }
  currentState_ = TextState::fadein;
}

void InfoTextController::Update() {
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  if (currentState_ == TextState::fadein) {
    fadeInTimeout_ += dt;
    // Tested before the division below, so a fade-in time of zero goes straight to full opacity.
    if (fadeInTimeout_ >= fadeInDuration_) {
      SetOpacity(1.0f);
      currentState_ = TextState::display;
    } else {
      SetOpacity(fadeInTimeout_ / fadeInDuration_);
    }
  }
  // Not an else branch: the frame that ends one phase also counts toward the next, so with all
  // three times at zero the text is gone after one Update.
  if (currentState_ == TextState::display) {
    displayTimeout_ += dt;
    if (displayTimeout_ >= displayDuration_) currentState_ = TextState::fadeout;
  }
  if (currentState_ == TextState::fadeout) {
    fadeOutTimeout_ += dt;
    if (fadeOutTimeout_ >= fadeOutDuration_) {
      ResetText();
    } else {
      SetOpacity(1.0f - fadeOutTimeout_ / fadeOutDuration_);
    }
  }
}

}  // namespace vexa
