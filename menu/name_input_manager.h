// The name input of the very first start: while no player exists the Menu scene opens on it; the
// player types a name of word characters (at most 15), and Enlist stores it, asks the backend to
// create the user and opens the main menu without waiting for the answer.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_menu_manager.h"
#include "profile/backend_responses.h"

namespace vexa::host {
class InputField;
}

namespace vexa {

class NameInputManager : public BaseMenuManager<NameInputManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.NameInputManager";
  static constexpr int maxNameLength = 15;
  static constexpr int minNameLength = 1;

  host::Ref<host::GameObject> enlistButton;
  host::Ref<host::InputField> inputField;

  void Init() override;
  void OnResponseSuccees(const BackendResponse& response);
  void OnResponseError(const std::string& error, long errorCode, ResponseType responseType);

  // The name rule applied to one change of the text: the text it must become (equal to `text`
  // when it may stay), and whether the confirm button shows. Word characters are letters, digits
  // and "_" (letters of any script count); length is counted in characters, not bytes.
  struct NameCheck {
    std::string text;
    bool confirmVisible = false;
  };
  static NameCheck CheckName(const std::string& text, int maxLength);

 private:
  void OnValueChanged(const std::string& text);
  void Enlist();
};

}  // namespace vexa
