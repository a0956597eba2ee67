#include "host/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/transform.h"

namespace vexa::host {

void ScrollRect::SetContent(RectTransform* rect) { content_ = Ref<RectTransform>(rect); }
void ScrollRect::SetViewport(RectTransform* rect) { viewport_ = Ref<RectTransform>(rect); }

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

// Measured on the screen, so any scale between the canvas and the content counts.
Vec2 ScrollRect::Range() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Rect cr = c->worldRect(), vr = v->worldRect();
  return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

// x: how far the content's left edge lies left of the viewport's; y: how far its top lies above.
Vec2 ScrollRect::Offset() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Rect cr = c->worldRect(), vr = v->worldRect();
  return {vr.xMin() - cr.xMin(), cr.yMax() - vr.yMax()};
}

float ScrollRect::verticalNormalizedPosition() const {
  float range = Range().y;
  if (range <= 0) return 1.0f;
  return 1.0f - Offset().y / range;
}

float ScrollRect::horizontalNormalizedPosition() const {
  float range = Range().x;
  if (range <= 0) return 0.0f;
  return Offset().x / range;
}

void ScrollRect::MoveContent(Vec2 screenOffset) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 range = Range();
  Vec2 offset = Offset();
  // Clamped: the content's offset stays within [0, range] on each axis (0 when it fits).
  float targetX = std::clamp(offset.x - screenOffset.x, 0.0f, range.x);
  float targetY = std::clamp(offset.y + screenOffset.y, 0.0f, range.y);
  Vec2 move{-(targetX - offset.x), targetY - offset.y};
  if (!horizontal_) move.x = 0;
  if (!vertical_) move.y = 0;
  if (move == Vec2{}) return;
  // Screen pixels to the units of the content's parent.
  Vec3 scale = c->transform().parent() ? c->transform().parent()->lossyScale() : Vec3{1, 1, 1};
  Vec2 local{scale.x != 0 ? move.x / scale.x : 0.0f, scale.y != 0 ? move.y / scale.y : 0.0f};
  c->SetAnchoredPosition(c->anchoredPosition() + local);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (std::isnan(value)) return;
  float range = Range().y;
  float target = (1.0f - std::clamp(value, 0.0f, 1.0f)) * range;
  bool was = vertical_;
  vertical_ = true;
  MoveContent({0, target - Offset().y});
  vertical_ = was;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  if (std::isnan(value)) return;
  float range = Range().x;
  float target = std::clamp(value, 0.0f, 1.0f) * range;
  bool was = horizontal_;
  horizontal_ = true;
  MoveContent({-(target - Offset().x), 0});
  horizontal_ = was;
}

void ScrollRect::OnBeginDrag(const PointerEventData& /*event*/) { dragging_ = true; }

void ScrollRect::OnDrag(const PointerEventData& event) {
  if (!dragging_) return;
  MoveContent(event.delta);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*event*/) { dragging_ = false; }

}  // namespace vexa::host
