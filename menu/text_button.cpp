/*
 * Recolours captions and swaps sprites in answer to presses and toggle changes. A press stores the
 * caption colours in child order and the release hands them back by the same index, so the two
 * calls work as a pair over one list. The two toggle components share Rewire, which ties their
 * OnValueChanged to the Toggle on the same object.
 */
#include "menu/text_button.h"

#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "host/toggle.h"

namespace vexa {
namespace {

std::vector<host::Text*> ChildTexts(const host::GameObject& object) {
  std::vector<host::Text*> texts;
  // Starts from the children, so a Text on the button object itself keeps its colour.
  for (host::Transform* child : object.transform().children()) {
    for (host::Text* t : child->gameObject().GetComponentsInChildren<host::Text>(true)) texts.push_back(t);
  }
  return texts;
}

// Registered exactly once however often the component starts.
template <class Owner>
void Rewire(Owner& owner, int& listener) {
  auto* toggle = owner.gameObject().template GetComponent<host::Toggle>();
  if (!toggle) return;
  if (listener != 0) toggle->onValueChanged.RemoveListener(listener);
  listener = toggle->onValueChanged.AddListener(owner, [&owner](bool isOn) { owner.OnValueChanged(isOn); });
  // Applies the current state at once, because the listener reports later changes only.
  owner.OnValueChanged(toggle->isOn());
}

}  // namespace

bool TextButton::Ignored() const {
  const auto* button = gameObject().GetComponent<host::Button>();
  return button != nullptr && !button->interactable();
}

void TextButton::OnPointerDown(const host::PointerEventData&) {
  if (Ignored()) return;
  normalColors.clear();
  for (host::Text* text : ChildTexts(gameObject())) {
    normalColors.push_back(text->color());
    text->SetColor(host::Color::black());
  }
}

void TextButton::OnPointerUp(const host::PointerEventData&) {
  if (Ignored()) return;
  const std::vector<host::Text*> texts = ChildTexts(gameObject());
  // Stops at the shorter list, so a caption added or removed during the press cannot lead past the
  // end.
  for (std::size_t i = 0; i < normalColors.size() && i < texts.size(); ++i) texts[i]->SetColor(normalColors[i]);
}

void TextToggle::Start() { Rewire(*this, listener_); }

void TextToggle::OnValueChanged(bool isOn) {
  if (textToggle) textToggle->SetColor(isOn ? host::Color::black() : host::Color::white());
}

void ImageToggle::Start() { Rewire(*this, listener_); }

void ImageToggle::OnValueChanged(bool isOn) {
  if (toggleImage) toggleImage->SetSprite(isOn ? onImage : offImage);
}

}  // namespace vexa
