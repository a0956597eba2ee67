/*
 * Shows the backup code with rich text off, so each character appears as it is, and blanks the
 * text again in Deinit.
 */
#include "menu/save_profile_manager.h"

#include "host/text.h"
#include "menu/menu_back_key.h"

namespace vexa {

void SaveProfileManager::Update() {
  if (IsOpen() && MenuBackKey::Pressed()) BackButtonClick();
}

void SaveProfileManager::ShowCode(const std::string& code) {
  if (!secreteCodeText) return;
  secreteCodeText->SetSupportRichText(false);
  secreteCodeText->SetText(code);
}

void SaveProfileManager::Deinit() { ShowCode(""); }

}  // namespace vexa
