#include "scenes/widget_builder.h"

#include "host/game_object.h"

namespace vexa::scenes::widgets {

Place Fill(float left, float bottom, float right, float top) {
  return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(bottom + top)}};
}

host::RectTransform& Node(const std::string& name, host::RectTransform* parent, const Place& place) {
  host::RectTransform& rt = host::RectTransform::Create(name, parent);
  rt.SetAnchors(place.anchorMin, place.anchorMax);
  rt.SetPivot(place.pivot);
  rt.SetSizeDelta(place.size);
  rt.SetAnchoredPosition(place.position);
  return rt;
}

host::Text& Label(const std::string& name, host::RectTransform* parent, const Place& place, const std::string& text,
                  int fontSize, host::Text::Alignment alignment, host::Color color) {
  auto& label = Node(name, parent, place).gameObject().AddComponent<host::Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetAlignment(alignment);
  label.SetColor(color);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace vexa::scenes::widgets
