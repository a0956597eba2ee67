/*
 * Fills, shows and hides two popups, one with a yes/no choice and one that only informs. Start
 * hides the panel and wires the buttons; Init later swaps texts and callbacks without touching the
 * click handlers. Those handlers read the stored callbacks at the moment of the click, so the
 * latest Init decides what runs.
 */
#include "menu/popup_panel_manager.h"

#include "host/button.h"
#include "host/game_object.h"
#include "host/text.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"

namespace vexa {

void PopupPanelManager::Start() {
  menu_ui::Show(currentPanel, false);
  menu_ui::OnClick(yesButton, [this] {
    // Closed before the callback runs, so a callback that shows the popup again leaves it open.
    ClosePopup();
    // The callback is copied first because it may call Init and replace the member it came from;
    // an empty one is skipped.
    if (YesButtonTapped call = yesButtonTapped) call();
  });
  menu_ui::OnClick(noButton, [this] {
    ClosePopup();
    if (NoButtonTapped call = noButtonTapped) call();
  });
}

void PopupPanelManager::Init(const std::string& title, const std::string& content, const std::string& yesButtonTitle,
                             YesButtonTapped yButtonTapped, const std::string& noButtonTitle,
                             NoButtonTapped nButtonTapped) {
  menu_ui::SetText(titleText, title);
  menu_ui::SetText(contentText, content);
  menu_ui::SetText(menu_ui::Caption(yesButton.get()), yesButtonTitle);
  menu_ui::SetText(menu_ui::Caption(noButton.get()), noButtonTitle);
  yesButtonTapped = std::move(yButtonTapped);
  noButtonTapped = std::move(nButtonTapped);
}

void PopupPanelManager::ShowPopup() { menu_ui::Show(currentPanel, true); }
void PopupPanelManager::ClosePopup() { menu_ui::Show(currentPanel, false); }

void InfoPopupPanelManager::Start() {
  menu_ui::Show(currentPanel, false);
  menu_ui::OnClick(yesButton, [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    ClosePopup();
  });
}

void InfoPopupPanelManager::Init(const std::string& title, const std::string& content) {
  menu_ui::SetText(titleText, title);
  menu_ui::SetText(contentText, content);
}

void InfoPopupPanelManager::ShowPopup() { menu_ui::Show(currentPanel, true); }
void InfoPopupPanelManager::ClosePopup() { menu_ui::Show(currentPanel, false); }
bool InfoPopupPanelManager::IsShown() const { return menu_ui::IsShown(currentPanel); }

}  // namespace vexa
