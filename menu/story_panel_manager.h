// The story panel opened from the main menu's logo, where the back-story scrolls with its
// narration. Comes with the next piece of the menus: the logo button stays disabled until then.
#pragma once

#include <string_view>

#include "host/ref.h"
#include "host/singleton.h"

namespace vexa::host {
class Button;
class GameObject;
}  // namespace vexa::host

namespace vexa {

class StoryPanelManager : public host::Singleton<StoryPanelManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.StoryPanelManager";

  host::Ref<host::GameObject> panel;
  host::Ref<host::Button> closeButton;

  bool IsBuilt() const { return false; }
};

}  // namespace vexa
