// Darkens a button's caption while the button is held down, and gives it back its white on release.
#pragma once

#include "host/behaviour.h"
#include "host/color.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/text.h"

namespace vexa {

class ButtonText : public host::Behaviour, public host::PointerDownReceiver, public host::PointerUpReceiver {
 public:
  host::Ref<host::Text> btnText;

  void OnPointerDown(const host::PointerEventData& /*event*/) override {
    if (btnText) btnText->SetColor(host::Color::black());
  }
  void OnPointerUp(const host::PointerEventData& /*event*/) override {
    if (btnText) btnText->SetColor(host::Color::white());
  }
};

}  // namespace vexa
