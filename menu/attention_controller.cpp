/*
 * Shows a marker on a control that wants attention and pulses its opacity. The extension functions
 * find the AttentionController on a control and switch it; Update then animates the marker while
 * it is visible. The marker is a child object looked up on first use and kept, together with its
 * colour.
 */
#include "menu/attention_controller.h"

#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/toggle.h"
#include "menu/menu_ui.h"
#include "menu/visuals_and_color_manager.h"

namespace vexa {

host::GameObject* AttentionController::AttentionImage() {
  // A failed lookup is not remembered, so a marker child added later is still found. The image's
  // colour is taken only here, when the lookup succeeds.
  if (!attentionImage) {
    if (host::Transform* child = transform().Find(kImageName)) {
      attentionImage = host::Ref<host::GameObject>(child->gameObject());
      if (auto* image = child->gameObject().GetComponent<host::Image>()) color = image->color();
    }
  }
  return attentionImage.get();
}

void AttentionController::ShowAttentionIfNeeded(bool isNeeded) {
  animate = isNeeded;
  menu_ui::Show(AttentionImage(), isNeeded);
}

void AttentionController::Update() {
  host::GameObject* marker = AttentionImage();
  if (!marker || !marker->activeInHierarchy() || !animate) return;
  host::Color c = color;
  // Evaluated at the engine's time rather than time since showing, so markers visible together
  // pulse in step.
  c.a = VisualsAndColorManager::Instance().triangleAlphaCurve.Evaluate(host::Engine::Current().time().time());
  color = c;
  // Writes the whole kept colour, so a tint set on the image elsewhere is overwritten on the next
  // frame.
  if (auto* image = marker->GetComponent<host::Image>()) image->SetColor(c);
}

void ControlAttentionExtension::SetAttentionStatus(host::GameObject* control, bool status) {
  if (!control) return;
  // A control without an AttentionController is passed over silently.
  if (auto* attention = control->GetComponent<AttentionController>()) attention->ShowAttentionIfNeeded(status);
}

void ControlAttentionExtension::SetAttentionStatus(host::Button* control, bool status) {
  if (control) SetAttentionStatus(&control->gameObject(), status);
}

void ControlAttentionExtension::SetAttentionStatus(host::Toggle* control, bool status) {
  if (control) SetAttentionStatus(&control->gameObject(), status);
}

bool ControlAttentionExtension::AttentionShown(const host::GameObject* control) {
  if (!control) return false;
  auto* attention = control->GetComponent<AttentionController>();
  if (!attention) return false;
  host::GameObject* marker = attention->AttentionImage();
  // Tests the marker's own switch, so it still counts as shown while its screen is hidden.
  return marker != nullptr && marker->activeSelf();
}

}  // namespace vexa
