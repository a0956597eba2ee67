// The name change of the settings: the field starts with the player's name and keeps to the name
// rule (word characters, at most 15); Change, shown while the name is not empty, stores the new
// name, saves the profile and returns to the settings. The backend is not told.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa::host {
class InputField;
}

namespace vexa {

class NameChangeManager : public BaseMenuManager<NameChangeManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.NameChangeManager";
  // The phone's back key does what Back does.
  void Update() override;
  static constexpr int maxNameLength = 15;
  static constexpr int minNameLength = 1;

  host::Ref<host::GameObject> changeButton;
  host::Ref<host::InputField> inputField;
  std::string userName;  // the text at the last end of editing

  void Init() override;
  void Reinit() override;

 private:
  void OnValueChanged(const std::string& text);
  void Change();
};

}  // namespace vexa
