// The restore of a profile from the secret code of its backup: the backend answers with the
// backup, which replaces the profile on this device only when it can be read; anything else leaves
// the profile as it was and says why. The typed code is held no longer than the request needs it.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_menu_manager.h"
#include "profile/backend_responses.h"

namespace vexa::host {
class Button;
class InputField;
}  // namespace vexa::host

namespace vexa {

class RestoreProfileManager : public BaseMenuManager<RestoreProfileManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.RestoreProfileManager";
  // The phone's back key does what Back does.
  void Update() override;

  host::Ref<host::Button> restoreProfileButton;
  host::Ref<host::InputField> secretCodeInputField;
  std::string secretCode;

  void Init() override;
  void Reinit() override;
  void Deinit() override;
  void OnRestoreButtonPressed();
  void OnResponseSuccees(const BackendResponse& response);
  void OnResponseError(const std::string& error, long errorCode, ResponseType responseType);

 private:
  void ClearCode();
};

}  // namespace vexa
