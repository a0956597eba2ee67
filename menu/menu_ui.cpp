/*
 * Wraps single widget calls in null checks: setters given no target return quietly, and queries
 * answer false or null. The functions keep no state of their own. The Ref overloads in the header
 * unwrap to the pointers taken here, and Caption finds its label through FirstText.
 */
#include "menu/menu_ui.h"

#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"

namespace vexa::menu_ui {

void Show(host::GameObject* object, bool visible) {
  // SetActive is called only on a real change, so showing an object that is already active does
  // not activate it again.
  if (object && object->activeSelf() != visible) object->SetActive(visible);
}

bool IsShown(const host::GameObject* object) { return object != nullptr && object->activeSelf(); }

void SetText(host::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetColor(host::Text* label, host::Color color) {
  if (label) label->SetColor(color);
}

void OnClick(host::Button* button, std::function<void()> handler) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(handler));
}

void SetInteractable(host::Button* button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

bool IsInteractable(const host::Button* button) { return button != nullptr && button->interactable(); }

host::Text* FirstText(const host::GameObject* object) {
  if (!object) return nullptr;
  // The search begins at the children, so a text on the object itself is not returned; a branch
  // without a text yields null and the next child is tried.
  for (host::Transform* child : object->transform().children()) {
    if (host::Text* text = child->gameObject().GetComponentInChildren<host::Text>(true)) return text;
  }
  return nullptr;
}

host::Text* Caption(const host::Button* button) { return button ? FirstText(&button->gameObject()) : nullptr; }

host::Button* ButtonOf(const host::GameObject* object) {
  return object ? object->GetComponentInChildren<host::Button>(true) : nullptr;
}

void SetSprite(host::Image* image, const std::string& sprite) {
  if (image) image->SetSprite(sprite);
}

void SetAlpha(host::Image* image, float alpha) {
  if (image) image->SetAlpha(alpha);
}

}  // namespace vexa::menu_ui
