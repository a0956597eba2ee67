// The base of every menu screen: a scene-wide manager owning one root panel. Opening a screen
// hides the one panel it remembers (`prevoiusPanel`) and shows its own; Back reverses that. There
// is no stack: an opener may overwrite `prevoiusPanel` so that Back returns to it. A screen may
// first step back within itself (from a detail view to its list) before Back leaves it.
#pragma once

#include "host/game_object.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"

namespace vexa {

template <class T>
class BaseMenuManager : public host::Singleton<T> {
 public:
  host::Ref<host::GameObject> prevoiusPanel;
  host::Ref<host::GameObject> currentPanel;
  host::Ref<host::GameObject> backButton;  // absent: the screen has no Back button

  // Before any screen is opened: every screen starts hidden and wires its own buttons in Init.
  void Start() override {
    menu_ui::Show(currentPanel, false);
    if (backButton) menu_ui::OnClick(menu_ui::ButtonOf(backButton.get()), [this] { BackButtonClick(); });
    Init();
  }

  virtual void ClosePanel() { menu_ui::Show(currentPanel, false); }
  virtual void Init() {}
  virtual void Reinit() {}
  virtual void Deinit() {}
  // A screen with a level of its own inside (a detail view over a list) steps back within itself
  // first: answers true when Back was taken there, so the screen stays open.
  virtual bool StepBackInside() { return false; }

  void OpenMenu() { OpenMenu(true); }
  void OpenMenu(bool needReinit) {
    menu_ui::Show(prevoiusPanel, false);
    menu_ui::Show(currentPanel, true);
    if (needReinit) Reinit();
  }
  void BackButtonClick() {
    MenuSounds::Play(MenuSound::ButtonClick);
    if (StepBackInside()) return;
    GoToBack();
  }
  void GoToBack() {
    menu_ui::Show(currentPanel, false);
    menu_ui::Show(prevoiusPanel, true);
    Deinit();
  }

  // A screen is open while its root panel is shown.
  bool IsOpen() const { return menu_ui::IsShown(currentPanel); }
  // False for a screen whose content comes with a later piece of work: the buttons that would open
  // it are made not interactable instead of opening an empty panel.
  virtual bool IsBuilt() const { return true; }
};

}  // namespace vexa
