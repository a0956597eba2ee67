// The popup that confirms a claimed bonus plate: it shows the prize and lets the player take it,
// double it by watching a rewarded video, or double it once per profile by following the game's
// social link. Every way out closes the popup once and hands the prize to `popupDidClose`.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/bonus_info_dto.h"
#include "host/ref.h"
#include "host/singleton.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class BonusConfirmationPopupManager : public host::Singleton<BonusConfirmationPopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.BonusConfirmationPopupManager";
  using PopupDidClose = std::function<void(BonusInfoDTO&)>;

  PopupDidClose popupDidClose;
  host::Ref<host::GameObject> currentPanel;
  host::Ref<host::Image> bonusImage;
  host::Ref<host::Text> bonusValueText;
  host::Ref<host::Button> twitterButton;
  host::Ref<host::Button> thanksButton;
  host::Ref<host::Image> raycastImage;
  BonusInfoDTO bonusInfoDTO{host::Random()};
  // The game's social page; the button shows only for an https address.
  std::string socialLinkURL;

  void Start() override;

  void OpenPanelWithBonus(const BonusInfoDTO& prize);
  void InitPanel();
  void TwitterButtonTapped();
  // Hides the popup and hands the prize on; does nothing when the popup is not open, so a late
  // second way out never hands the prize on twice.
  void ClosePanel();
  bool IsOpen() const;
  // Blocks every touch while a video plays over the popup.
  void SetBlocked(bool blocked);

  static bool IsSafeSocialLink(std::string_view url);
  static std::string ValueText(BonusInfoDTO& prize);
};

}  // namespace vexa
