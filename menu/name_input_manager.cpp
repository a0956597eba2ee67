#include "menu/name_input_manager.h"

#include "host/input_field.h"
#include "host/log.h"
#include "menu/main_menu_manager.h"
#include "net/network_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {
namespace {

// Byte offsets where each UTF-8 character of `text` starts (a stray continuation byte counts as
// a character of its own, so nothing is ever skipped).
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::size_t j = 1;
    while (j < len && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80) ++j;
    i += j;
  }
  return starts;
}

// ASCII letters, digits and "_"; any multi-byte character is taken as a letter of another script.
bool IsWordCharacter(const std::string& text, std::size_t start) {
  const auto c = static_cast<unsigned char>(text[start]);
  if (c >= 0x80) return c >= 0xC2;  // a lead byte; stray continuation bytes are not words
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

NameInputManager::NameCheck NameInputManager::CheckName(const std::string& text, int maxLength) {
  // The whole text at once: a pasted name with a bad character anywhere is cleaned in one change,
  // not one character per change.
  const std::vector<std::size_t> starts = CharacterStarts(text);
  std::string kept;
  bool words = true;
  int count = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    if (!IsWordCharacter(text, starts[i])) {
      words = false;
      continue;
    }
    if (count == maxLength) continue;
    kept.append(text, starts[i], end - starts[i]);
    ++count;
  }
  // A cleaned text is confirmed by the rule's next run, on the text as the field then shows it.
  return {kept, words && !kept.empty()};
}

void NameInputManager::Init() {
  const bool visible = !ProfileManager::Instance().Profile().IsPlayerCreated();
  menu_ui::Show(currentPanel, visible);
  if (!visible) return;
  if (inputField) {
    inputField->Select();
    inputField->ActivateInputField();  // the keyboard comes up on the name at once
    inputField->onValueChanged.RemoveAllListeners();
    inputField->onValueChanged.AddListener(*this, [this](const std::string& text) { OnValueChanged(text); });
    // Return in the field does what Enlist does, once the name is one Enlist would take.
    inputField->onSubmit.RemoveAllListeners();
    inputField->onSubmit.AddListener(*this, [this](const std::string& text) {
      if (CheckName(text, maxNameLength).confirmVisible) Enlist();
    });
  }
  menu_ui::Show(enlistButton, false);
  menu_ui::OnClick(menu_ui::ButtonOf(enlistButton.get()), [this] { Enlist(); });
}

void NameInputManager::OnValueChanged(const std::string& text) {
  const NameCheck check = CheckName(text, maxNameLength);
  menu_ui::Show(enlistButton, check.confirmVisible);
  // Setting the text runs this rule again on the shortened text.
  if (check.text != text && inputField) inputField->SetText(check.text);
}

void NameInputManager::Enlist() {
  MenuSounds::Play(MenuSound::ButtonClick);
  const std::string name = inputField ? inputField->text() : std::string();
  if (name.empty()) return;
  ProfileManager::Instance().Profile().playerName = name;
  if (NetworkManager* network = NetworkManager::TryInstance()) {
    network->CreateUser([this](const BackendResponse& r) { OnResponseSuccees(r); },
                        [this](const std::string& e, long code, ResponseType type) { OnResponseError(e, code, type); },
                        host::Ref<host::Component>(this));
  } else {
    OnResponseError(std::string(BackendRequests::kNoBackend), 0, ResponseType::CreateUser);
  }
  // The player goes on at once; the backend's answer only marks the user as created.
  ProfileManager::Instance().MarkDirty();
  menu_ui::Show(currentPanel, false);
  MainMenuManager& menu = MainMenuManager::Instance();
  menu_ui::Show(menu.currentPanel, true);
  menu.SetPlayerName();
}

void NameInputManager::OnResponseSuccees(const BackendResponse& response) {
  if (!std::holds_alternative<ResponseCreateUser>(response)) return;
  ProfileManager& profiles = ProfileManager::Instance();
  profiles.Profile().userCreated = true;
  profiles.SaveProfile();
}

void NameInputManager::OnResponseError(const std::string& error, long, ResponseType responseType) {
  if (responseType != ResponseType::CreateUser) return;
  host::LogError("Creating the backend user failed: " + error);
}

}  // namespace vexa
