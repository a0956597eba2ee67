/*
 * Funnels value changes through Set, which cleans and stores the value, lays out the fill and
 * handle, and only then notifies listeners. Pointer input becomes a fraction of the slider's own
 * width and joins that path through SetNormalizedValue. Changing a limit or the rounding mode
 * sends the stored value through again.
 */
#include "host/slider.h"

#include <algorithm>
#include <cmath>

#include "host/rect_transform.h"

namespace vexa::host {

float Slider::Clean(float value) const {
  if (std::isnan(value)) value = minValue_;
  // Ordered first because std::clamp needs low <= high, and the limits may be reversed.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers_) value = std::round(value);
  return value;
}

void Slider::Set(float value, bool notify) {
  float v = Clean(value);
  bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, since a new limit moves the fraction: 5 sits at 0.5 in
  // 0 to 10, but at 0.25 once the maximum is 20.
  Layout();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  Set(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f), true);
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = Ref<RectTransform>(rect);
  Layout();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = Ref<RectTransform>(rect);
  Layout();
}

void Slider::Layout() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    fill->SetAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
  }
  if (RectTransform* handle = handleRect_.get()) {
    handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  if (!IsInteractable()) return;
  RectTransform& own = RectTransform::Of(gameObject());
  Vec2 local;
  if (!own.ScreenPointToLocal(screenPoint, local)) return;
  Rect r = own.rect();
  if (r.width <= 0) return;
  // A drag past either edge gives a fraction outside 0 to 1, which SetNormalizedValue clamps to
  // that end.
  SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& event) { SetFromPointer(event.position); }
void Slider::OnDrag(const PointerEventData& event) { SetFromPointer(event.position); }

}  // namespace vexa::host
