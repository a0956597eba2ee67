// The few widget operations every menu screen repeats, written once: showing and hiding scene
// objects, texts and their colours, click handlers that are cleared before they are set (so a
// handler is never registered twice) and the first text label of a button. Every helper accepts
// an absent target and does nothing, so a screen whose scene lacks an optional piece still runs.
#pragma once

#include <functional>
#include <string>

#include "host/color.h"
#include "host/ref.h"

namespace vexa::host {
class GameObject;
class Text;
class Button;
class Image;
}  // namespace vexa::host

namespace vexa::menu_ui {

void Show(host::GameObject* object, bool visible);
inline void Show(const host::Ref<host::GameObject>& object, bool visible) { Show(object.get(), visible); }
// The object's own active flag: a screen is open while its root panel is shown.
bool IsShown(const host::GameObject* object);
inline bool IsShown(const host::Ref<host::GameObject>& object) { return IsShown(object.get()); }

void SetText(host::Text* label, const std::string& text);
inline void SetText(const host::Ref<host::Text>& label, const std::string& text) { SetText(label.get(), text); }
void SetColor(host::Text* label, host::Color color);
inline void SetColor(const host::Ref<host::Text>& label, host::Color color) { SetColor(label.get(), color); }

// Removes every click handler of the button, then registers `handler`.
void OnClick(host::Button* button, std::function<void()> handler);
inline void OnClick(const host::Ref<host::Button>& button, std::function<void()> handler) {
  OnClick(button.get(), std::move(handler));
}
void SetInteractable(host::Button* button, bool interactable);
inline void SetInteractable(const host::Ref<host::Button>& button, bool interactable) {
  SetInteractable(button.get(), interactable);
}
bool IsInteractable(const host::Button* button);

// The first text label among the object's children in hierarchy order (inactive ones included),
// the button's caption.
host::Text* FirstText(const host::GameObject* object);
host::Text* Caption(const host::Button* button);
// The button on the object, or on its first descendant that has one.
host::Button* ButtonOf(const host::GameObject* object);

void SetSprite(host::Image* image, const std::string& sprite);
inline void SetSprite(const host::Ref<host::Image>& image, const std::string& sprite) { SetSprite(image.get(), sprite); }
void SetAlpha(host::Image* image, float alpha);

}  // namespace vexa::menu_ui
