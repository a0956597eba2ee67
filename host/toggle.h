// An on/off switch: a click flips it and reports the new value through onValueChanged; setting the
// value from code reports it too, unless set without notifying. Its graphic (the check mark) is
// enabled exactly while it is on.
#pragma once

#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/selectable.h"
#include "host/widget_event.h"

namespace vexa::host {

class Graphic;

class Toggle : public Selectable, public PointerClickReceiver {
 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;

  WidgetEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Reports a change (only an actual change) through onValueChanged.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* value);

  void OnPointerClick(const PointerEventData& event) override;

 private:
  void ShowGraphic();

  bool isOn_ = false;
  Ref<Graphic> graphic_;
};

}  // namespace vexa::host
