/*
 * Applies one state to the image and the first caption, then records it for IsOn. A missing image
 * is skipped, and without a Button on the object the caption is recoloured in both states.
 */
#include "menu/toggle_button.h"

#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/menu_ui.h"

namespace vexa {

void ToggleButton::SetIsOn(bool value) {
  if (auto* image = gameObject().GetComponent<host::Image>()) {
    menu_ui::SetSprite(image, value ? onImage : offImage);
    image->SetColor(value ? onColor : offColor);
  }
  // A disabled tab keeps its greyed caption while off.
  const auto* button = gameObject().GetComponent<host::Button>();
  if (value || !button || button->interactable()) {
    menu_ui::SetColor(menu_ui::FirstText(&gameObject()), value ? host::Color::black() : host::Color::white());
  }
  isOn = value;
}

}  // namespace vexa
