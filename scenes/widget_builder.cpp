/*
 * Turns a Place into a positioned rectangle and hangs images or texts on it; nothing is kept
 * between calls, and callers adjust a widget further through the returned reference.
 */
#include "scenes/widget_builder.h"

#include "host/game_object.h"

namespace vexa::scenes::widgets {

// Anchors span the whole parent, so the size is the negated sum of the margins and the centred
// pivot moves by half their difference. With left 10 and right 30 in a parent 200 wide, x is -10
// and the size -40: 160 wide, from 10 to 170.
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

host::Image& Picture(host::RectTransform& rt, host::Color color, const std::string& sprite, bool raycast) {
  auto& image = rt.gameObject().AddComponent<host::Image>();
  image.SetColor(color);
  image.SetSprite(sprite);
  image.SetRaycastTarget(raycast);
  return image;
}

// Adds a new component on each call, so later changes to a text belong on the returned reference,
// not in a second call.
host::Text& Words(host::RectTransform& rt, const std::string& text, int fontSize, host::Text::Alignment alignment,
                  host::Color color) {
  auto& words = rt.gameObject().AddComponent<host::Text>();
  words.SetText(text);
  words.SetFontSize(fontSize);
  words.SetAlignment(alignment);
  words.SetColor(color);
  words.SetRaycastTarget(false);
  return words;
}

host::Text& Label(const std::string& name, host::RectTransform* parent, const Place& place, const std::string& text,
                  int fontSize, host::Text::Alignment alignment, host::Color color) {
  return Words(Node(name, parent, place), text, fontSize, alignment, color);
}

}  // namespace vexa::scenes::widgets
