// The story panel opened from the main menu's logo: the back-story scrolls in step with its spoken
// narration (StoryScrollView) until the player closes the panel, which reports how long it was read.
#pragma once

#include <string_view>

#include "host/animator.h"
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
  static constexpr int startAnimationTriggerAnimHash = host::Animator::StringToHash("StartAnimation");

  host::Ref<host::GameObject> panel;  // carries the opening animation
  host::Ref<host::Button> closeButton;
  double openTime = 0.0;  // the engine's real clock at the last opening, in seconds

  void Start() override;
  // The phone's back key closes the panel.
  void Update() override;
  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
};

}  // namespace vexa
