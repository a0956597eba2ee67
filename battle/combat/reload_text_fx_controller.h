// A label of the reload button (the bottom label and the "DAMAGE UP" message above it): shows a text
// in white or red, blinks by its opacity curve on real time, and can count down, appending the
// seconds left ("FAILED RELOAD 2.4s") until the countdown ends, when the text keeps its last value.
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/keyed_curve.h"
#include "host/ref.h"
#include "host/required.h"

namespace vexa::host {
class Text;
}

namespace vexa {

class LevelPlayManager;

class ReloadTextFXController : public host::Behaviour {
 public:
  host::KeyedCurve textAlphaCurve;
  host::Color whiteColor = host::Color::white();
  host::Color redColor{1.0f, 0.2f, 0.2f};
  float countDownFrom = 0.0f;
  host::Ref<host::Text> text;

  void Start() override;
  void Update() override;

  void DisplayText(const std::string& txt, float countdown, bool blink, float blnkRatio);
  void DisplayRedText(const std::string& txt, float countdown, bool blink, float blnkRatio);
  void SetCountdown(float cd);
  void SetText(const std::string& txt, bool blink, float br);

  bool isBlinking() const { return isBlinking_; }
  bool isCountdown() const { return isCountdown_; }
  host::Color textColor() const { return textColor_; }

 private:
  host::Required<LevelPlayManager> flow_;
  bool isBlinking_ = false;
  float blinkRatio_ = 1.0f;
  bool isCountdown_ = false;
  host::Color textColor_ = host::Color::white();
  std::string displayText_;
  float currentCountdown_ = 0.0f;
};

}  // namespace vexa
