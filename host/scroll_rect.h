// A scroll view: a content rectangle moved inside a viewport by dragging, clamped so the content
// never leaves a gap at either end. The vertical normalised position is 1 with the content's top
// at the viewport's top and 0 with its bottom at the viewport's bottom (the horizontal one is 0 at
// the left). Content that fits the viewport stays top- (and left-) aligned and reads 1 (and 0).
#pragma once

#include "host/behaviour.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/vec2.h"
#include "host/widget_event.h"

namespace vexa::host {

class RectTransform;

class ScrollRect : public Behaviour, public BeginDragReceiver, public DragReceiver, public EndDragReceiver {
 public:
  ScrollRect() = default;
  // A copy is not being dragged, whatever the original was doing.
  ScrollRect(const ScrollRect& other)
      : Behaviour(other),
        content_(other.content_),
        viewport_(other.viewport_),
        vertical_(other.vertical_),
        horizontal_(other.horizontal_) {}

  // Reports the normalised position (horizontal, vertical) after every move.
  WidgetEvent<Vec2> onValueChanged;

  // The content should be a direct child of the viewport; no viewport means the own rectangle.
  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* rect);
  RectTransform* viewport() const;
  void SetViewport(RectTransform* rect);
  bool vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }

  float verticalNormalizedPosition() const;
  // Clamped to [0, 1]; moves the content.
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;

 private:
  // Moves the content by `offset` viewport units, clamped, and reports a change.
  void MoveContent(Vec2 offset);
  // Scroll range (content size beyond the viewport) and current offsets, in viewport units.
  Vec2 Range() const;
  Vec2 Offset() const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool vertical_ = true;
  bool horizontal_ = false;
  bool dragging_ = false;
};

}  // namespace vexa::host
