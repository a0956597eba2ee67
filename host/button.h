// A push button: a click (press and release over it with no drag between) runs onClick while the
// button is interactable. The usual wiring replaces the listeners: onClick.RemoveAllListeners(),
// then onClick.AddListener(...). Press() lets code and tests click it directly under the same rule.
#pragma once

#include "host/pointer_handlers.h"
#include "host/selectable.h"
#include "host/widget_event.h"

namespace vexa::host {

class Button : public Selectable, public PointerClickReceiver {
 public:
  Button() = default;
  Button(const Button&) = default;

  WidgetEvent<> onClick;

  // Clicks the button as a tap would: nothing happens when it is not interactable.
  void Press();
  void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace vexa::host
