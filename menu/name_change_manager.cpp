#include "menu/name_change_manager.h"

#include "host/input_field.h"
#include "menu/menu_back_key.h"
#include "menu/name_input_manager.h"
#include "profile/profile_manager.h"

namespace vexa {

void NameChangeManager::Update() {
  if (IsOpen() && MenuBackKey::Pressed()) BackButtonClick();
}

void NameChangeManager::Init() {
  if (inputField) {
    inputField->onValueChanged.RemoveAllListeners();
    inputField->onValueChanged.AddListener(*this, [this](const std::string& text) { OnValueChanged(text); });
    inputField->onEndEdit.RemoveAllListeners();
    inputField->onEndEdit.AddListener(*this, [this](const std::string& text) { userName = text; });
    inputField->onSubmit.RemoveAllListeners();
    inputField->onSubmit.AddListener(*this, [this](const std::string& text) {
      userName = text;
      Change();
    });
  }
  menu_ui::OnClick(menu_ui::ButtonOf(changeButton.get()), [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    // What the field shows now is what the player meant, whether or not editing has ended.
    if (inputField) userName = inputField->text();
    Change();
  });
}

void NameChangeManager::Reinit() {
  const std::string name = ProfileManager::Instance().Profile().playerName.value_or("");
  userName = name;
  if (inputField) {
    inputField->SetTextWithoutNotify(name);
    inputField->Select();
    inputField->ActivateInputField();
  }
  menu_ui::Show(changeButton, NameInputManager::CheckName(name, maxNameLength).confirmVisible);
}

void NameChangeManager::OnValueChanged(const std::string& text) {
  const NameInputManager::NameCheck check = NameInputManager::CheckName(text, maxNameLength);
  menu_ui::Show(changeButton, check.confirmVisible);
  // Setting the text runs this rule again on the cleaned text.
  if (check.text != text && inputField) inputField->SetText(check.text);
}

void NameChangeManager::Change() {
  // Only a name the rule keeps whole: the field cleans as it goes, so anything else is stale.
  const NameInputManager::NameCheck check = NameInputManager::CheckName(userName, maxNameLength);
  if (!check.confirmVisible || check.text != userName) return;
  ProfileManager& profiles = ProfileManager::Instance();
  profiles.Profile().playerName = userName;
  profiles.SaveProfile();
  GoToBack();
}

}  // namespace vexa
