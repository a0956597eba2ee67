// The generic yes/no popup of the menus: a title, a body and two buttons, each of which closes the
// popup and then runs the callback given with the texts. No screen opens it yet; it is part of the
// toolkit the screens share.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/ref.h"
#include "host/singleton.h"

namespace vexa::host {
class Button;
class GameObject;
class Text;
}  // namespace vexa::host

namespace vexa {

class PopupPanelManager : public host::Singleton<PopupPanelManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PopupPanelManager";
  using YesButtonTapped = std::function<void()>;
  using NoButtonTapped = std::function<void()>;

  YesButtonTapped yesButtonTapped;
  NoButtonTapped noButtonTapped;
  host::Ref<host::GameObject> currentPanel;
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> contentText;
  host::Ref<host::Button> yesButton;
  host::Ref<host::Button> noButton;

  void Start() override;
  void Init(const std::string& title, const std::string& content, const std::string& yesButtonTitle,
            YesButtonTapped yButtonTapped, const std::string& noButtonTitle, NoButtonTapped nButtonTapped);
  void ShowPopup();
  void ClosePopup();
};

// The information popup: a title, a body and one button that closes it.
class InfoPopupPanelManager : public host::Singleton<InfoPopupPanelManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.InfoPopupPanelManager";

  host::Ref<host::GameObject> currentPanel;
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> contentText;
  host::Ref<host::Button> yesButton;

  void Start() override;
  void Init(const std::string& title, const std::string& content);
  void ShowPopup();
  void ClosePopup();
  bool IsShown() const;
};

}  // namespace vexa
