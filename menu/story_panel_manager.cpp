/*
 * Shows and hides the story panel and times each reading. OpenPanel stamps the clock and
 * ClosePanel reports the difference, whether the close button or the back key led there.
 */
#include "menu/story_panel_manager.h"

#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "menu/menu_back_key.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "services/analytics.h"

namespace vexa {

void StoryPanelManager::Start() {
  menu_ui::Show(panel, false);
  menu_ui::OnClick(closeButton, [this] { ClosePanel(); });
}

void StoryPanelManager::Update() {
  // The open check keeps a back press from sending a report while the panel is hidden.
  if (IsOpen() && MenuBackKey::Pressed()) ClosePanel();
}

void StoryPanelManager::OpenPanel() {
  menu_ui::Show(panel, true);
  if (panel) {
    if (auto* animator = panel->GetComponent<host::Animator>()) animator->SetTrigger(startAnimationTriggerAnimHash);
  }
  openTime = host::Engine::Current().time().unscaledTime();
}

void StoryPanelManager::ClosePanel() {
  // Opened at 50 s and closed at 62.5 s, the report carries 12.5.
  const double read = host::Engine::Current().time().unscaledTime() - openTime;
  Analytics::Send("story_popup_closed", {{"time", read}});
  menu_ui::Show(panel, false);
  MenuSounds::Play(MenuSound::ButtonClick);
}

bool StoryPanelManager::IsOpen() const { return menu_ui::IsShown(panel); }

}  // namespace vexa
