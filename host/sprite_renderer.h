// A flat picture in the world (the ram's waves): a sprite handle, a colour whose alpha is the
// opacity, a size in local units and a sorting order. Render data only; the window draws it.
#pragma once

#include "host/color.h"
#include "host/renderer.h"
#include "host/resources.h"
#include "host/vec2.h"

namespace vexa::host {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const SpriteHandle& sprite() const { return sprite_; }
  void SetSprite(SpriteHandle sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float opacity() const { return color_.a; }
  // NaN (a tween gone wrong) reads as transparent, as opacity groups do, never reaching the window.
  void SetOpacity(float alpha) { color_.a = !(alpha > 0) ? 0 : (alpha > 1 ? 1 : alpha); }
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  SpriteHandle sprite_;
  Color color_ = Color::white();
  Vec2 size_{1.0f, 1.0f};
  int sortingOrder_ = 0;
};

}  // namespace vexa::host
