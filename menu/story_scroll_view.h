// The story's scroll view: while the panel is open the text runs 7 % of its height ahead of the
// narration, from the top to the bottom as the voice goes; the first touch hands the scrolling to
// the player for the rest of that opening. Closing the panel stops the narration.
#pragma once

#include "host/behaviour.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"

namespace vexa::host {
class RectTransform;
}

namespace vexa {

class StoryScrollView : public host::Behaviour, public host::PointerDownReceiver {
 public:
  static constexpr float kLead = 0.07f;

  host::Ref<host::RectTransform> viewport;
  host::Ref<host::RectTransform> content;
  bool stopAnimation = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const host::PointerEventData& event) override;

  // The vertical position (1 top, 0 bottom) for narration progress `progress` of a content of
  // `contentHeight` in a viewport of `viewportHeight`.
  static float ScrollFor(float progress, float contentHeight, float viewportHeight);
};

}  // namespace vexa
