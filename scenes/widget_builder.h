// The few helpers every scene builder uses to lay widgets out on the portrait reference canvas: a
// rectangle's place in its parent, a node at that place, an image or a text on a node, and a label. The menu and the battle
// interface each keep their own palette and their own controls on top of these.
#pragma once

#include <string>

#include "host/color.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "host/vec2.h"

namespace vexa::scenes::widgets {

// A rectangle placed in its parent: anchors, pivot, offset of the pivot from the anchors, size
// beyond the anchors' span (with equal anchors: the size itself).
struct Place {
  host::Vec2 anchorMin{0.5f, 0.5f};
  host::Vec2 anchorMax{0.5f, 0.5f};
  host::Vec2 pivot{0.5f, 0.5f};
  host::Vec2 position{};
  host::Vec2 size{100.0f, 100.0f};
};

// Stretched over the parent, inset by the given margins.
Place Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);

// A new rectangle under `parent` at `place`.
host::RectTransform& Node(const std::string& name, host::RectTransform* parent, const Place& place);

// An image of `color` (and `sprite`, when one is named) on `rt`; it takes taps only when asked to.
host::Image& Picture(host::RectTransform& rt, host::Color color, const std::string& sprite = {}, bool raycast = false);

// A text on `rt` itself; it never takes taps, so they reach the button or tile underneath.
host::Text& Words(host::RectTransform& rt, const std::string& text, int fontSize = 28,
                  host::Text::Alignment alignment = host::Text::Alignment::MiddleCenter,
                  host::Color color = host::Color::white());

// A text on a node of its own, as Words.
host::Text& Label(const std::string& name, host::RectTransform* parent, const Place& place, const std::string& text,
                  int fontSize = 28, host::Text::Alignment alignment = host::Text::Alignment::MiddleCenter,
                  host::Color color = host::Color::white());

}  // namespace vexa::scenes::widgets
