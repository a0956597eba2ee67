/*
 * Moves the story text by polling StoryNarration each frame and turning its progress into a scroll
 * position. Enabling the view rewinds the text and starts the narration; stopAnimation then ends
 * the automatic movement until the next enabling.
 */
#include "menu/story_scroll_view.h"

#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/scroll_rect.h"
#include "menu/story_narration.h"

namespace vexa {
namespace {

host::ScrollRect* ScrollOf(const host::GameObject& object) { return object.GetComponent<host::ScrollRect>(); }

}  // namespace

float StoryScrollView::ScrollFor(float progress, float contentHeight, float viewportHeight) {
  const float ahead = contentHeight * (progress + kLead);
  // A text that fits stays at the top; one that does not starts moving once its lead passes the
  // viewport's lower edge.
  if (contentHeight <= viewportHeight || viewportHeight > ahead) return 1.0f;
  // Content 1000 high in a viewport of 400 at progress 0.5 gives ahead = 570, so the position is 1
  // - 170 / 600, about 0.72.
  const float value = 1.0f - (ahead - viewportHeight) / (contentHeight - viewportHeight);
  return value < 0.0f ? 0.0f : value;
}

void StoryScrollView::OnEnable() {
  stopAnimation = false;
  if (host::ScrollRect* scroll = ScrollOf(gameObject())) scroll->SetVerticalNormalizedPosition(1.0f);
  StoryNarration::Instance().PlayGameStory();
}

void StoryScrollView::OnDisable() {
  if (StoryNarration* narration = StoryNarration::TryInstance()) narration->StopGameStory();
}

void StoryScrollView::OnPointerDown(const host::PointerEventData&) { stopAnimation = true; }

void StoryScrollView::Update() {
  if (stopAnimation) return;
  host::ScrollRect* scroll = ScrollOf(gameObject());
  if (!scroll || !viewport || !content) return;
  const float progress = StoryNarration::Instance().GameStoryProgress();
  // The lead brings the text to its end at a progress of about 0.93, before the voice has
  // finished.
  if (progress + kLead >= 0.999f) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    stopAnimation = true;
    return;
  }
  scroll->SetVerticalNormalizedPosition(ScrollFor(progress, content->height(), viewport->height()));
}

}  // namespace vexa
