// Fades a short text in, holds it and fades it out on the battle interface (the hero's remarks). A
// new text replaces one still showing; the fades follow the real frame time, so a paused battle or
// adrenaline does not stretch a subtitle.
#pragma once

#include <cstdint>
#include <string>

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Text;
}

namespace vexa {

enum class TextState : int32_t { idle = 0, fadein = 1, display = 2, fadeout = 3 };

class InfoTextController : public host::Behaviour {
 public:
  // The text; an opacity group on its object (or the text's own colour) carries the fade.
  host::Ref<host::Text> textObject;

  void Start() override;
  void Update() override;

  void DisplayText(const std::string& text, float fadeInTime, float displayTime, float fadeOutTime);

  TextState currentState() const { return currentState_; }
  float opacity() const;

 private:
  void ResetText();
  void SetOpacity(float value);

  float fadeInTimeout_ = 0.0f;
  float fadeOutTimeout_ = 0.0f;
  float displayTimeout_ = 0.0f;
  float fadeInDuration_ = 0.0f;
  float fadeOutDuration_ = 0.0f;
  float displayDuration_ = 0.0f;
  TextState currentState_ = TextState::idle;
};

}  // namespace vexa
