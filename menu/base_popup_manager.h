// The base of the menu popups: a screen drawn over the one underneath (its `prevoiusPanel`), which
// stays visible. Back closes the popup and tells `popupDidClose`; ClosePopUp hides both, for an
// action that leads away from the screen underneath.
#pragma once

#include <functional>

#include "menu/base_menu_manager.h"

namespace vexa::host {
class Button;
class Text;
}  // namespace vexa::host

namespace vexa {

template <class T>
class BasePopupManager : public BaseMenuManager<T> {
 public:
  using PopupDidClose = std::function<void()>;

  PopupDidClose popupDidClose;
  host::Ref<host::Button> playButton;
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> contentText;

  void Init() override {}
  // OpenMenu hid the screen underneath; it shows again, below the popup.
  void Reinit() override { menu_ui::Show(this->prevoiusPanel, true); }
  void Deinit() override {
    if (popupDidClose) {
      PopupDidClose call = popupDidClose;
      call();
    }
  }
  void ClosePopUp() {
    menu_ui::Show(this->prevoiusPanel, false);
    menu_ui::Show(this->currentPanel, false);
  }
};

}  // namespace vexa
