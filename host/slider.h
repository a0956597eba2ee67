// A value between a minimum and a maximum, shown by a fill rectangle and a handle laid out left to
// right. Setting the value clamps it (and rounds it with wholeNumbers) and reports a change
// through onValueChanged; pressing or dragging on the slider sets it from the pointer's position.
#pragma once

#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/selectable.h"
#include "host/widget_event.h"

namespace vexa::host {

class RectTransform;

class Slider : public Selectable, public PointerDownReceiver, public DragReceiver {
 public:
  Slider() = default;
  Slider(const Slider&) = default;

  WidgetEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // The value is clamped into the new range (reported when it changes).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // (value - min) / (max - min); 0 when the range is empty.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // The fill stretches from the left edge to the value; the handle sits at the value. Both are
  // laid out through their anchors inside their parents whenever the value changes.
  RectTransform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;

 private:
  float Clean(float value) const;
  void Set(float value, bool notify);
  void Layout();
  void SetFromPointer(Vec2 screenPoint);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace vexa::host
