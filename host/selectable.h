// Base of the widgets a player operates (buttons, toggles, sliders, input fields): an interactable
// flag and the graphic that shows it. A widget that is not interactable, or sits under an opacity
// group that is not, ignores the pointer but still blocks what lies beneath it.
#pragma once

#include "host/behaviour.h"
#include "host/graphic.h"
#include "host/ref.h"

namespace vexa::host {

class Selectable : public Behaviour {
 public:
  Selectable() = default;
  Selectable(const Selectable&) = default;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Interactable, active and enabled, and every enclosing opacity group allows interaction.
  bool IsInteractable() const;

  // The rectangle of the widget's object on the screen (so tests can tap it: host.TapWidget(button)).
  Rect screenRect() const;

  // The graphic the window tints when the widget is not interactable (usually the own image).
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = Ref<Graphic>(graphic); }

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
};

}  // namespace vexa::host
