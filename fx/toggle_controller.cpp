/*
 * Repaints a switch from its value: Start subscribes ChangeToggle to the toggle and also calls it
 * once, so first look and later changes share one path. Unset references and missing components
 * are passed over, leaving the other parts to be painted.
 */
#include "fx/toggle_controller.h"

#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "host/toggle.h"

namespace vexa {

namespace {

void Paint(const host::Ref<host::GameObject>& object, host::Color colour) {
  if (!object) return;
  if (host::Text* text = object->GetComponentInChildren<host::Text>(true)) text->SetColor(colour);
}

}  // namespace

void ToggleController::Start() {
  if (auto* toggle = gameObject().GetComponent<host::Toggle>()) {
    toggle->onValueChanged.AddListener(*this, [this](bool on) { ChangeToggle(on); });
    // The listener hears later changes, so the starting value needs its own call.
    ChangeToggle(toggle->isOn());
  }
}

void ToggleController::ChangeToggle(bool isOn) {
  if (background) {
    if (auto* image = background->GetComponent<host::Image>()) {
      image->SetSprite(isOn ? backgroundOn : backgroundOff);
      image->SetColor(isOn ? backgroundOnColor : backgroundOffColor);
    }
  }
  Paint(textOn, isOn ? host::Color::black() : host::Color::white());
  Paint(textOff, isOn ? host::Color::white() : host::Color::black());
  if (checkMark) {
    // On sits 148 units to the right of off, at the same height.
    const host::Vec2 at = isOn ? host::Vec2{154.0f, -6.0f} : host::Vec2{6.0f, -6.0f};
    if (auto* rect = checkMark->GetComponent<host::RectTransform>()) {
      rect->SetAnchoredPosition(at);
    } else {
      checkMark->transform().SetLocalPosition({at.x, at.y, 0.0f});
    }
  }
}

}  // namespace vexa
