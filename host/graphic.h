// Base of the widgets that draw something (images and texts): a colour, an optional material and
// whether pointer events stop at it. Only an active, enabled graphic with raycastTarget set, inside
// a canvas and not under a group that lets events through, can be the target of a pointer event.
#pragma once

#include <memory>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/rect.h"
#include "host/vec2.h"

namespace vexa::host {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Graphic() = default;
  // A copy finds its own object's RectTransform.
  Graphic(const Graphic& other)
      : Behaviour(other), color_(other.color_), material_(other.material_), raycastTarget_(other.raycastTarget_) {}

  Color color() const { return color_; }
  void SetColor(Color value) { color_ = value; }
  float alpha() const { return color_.a; }
  void SetAlpha(float value) { color_.a = value; }
  // The opacity the window draws with: the colour's alpha times the enclosing opacity groups.
  float drawnAlpha() const;

  // Null draws with the default look; the window reads the named properties of a set material.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> value) { material_ = std::move(value); }

  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value);
  // True when a pointer at this screen point would stop here: active, enabled, raycastTarget,
  // no enclosing opacity group lets pointers through, and the point lies inside the rectangle and
  // inside every mask above it.
  bool IsRaycastHit(Vec2 screenPoint) const;

  // The object's RectTransform (added on first use when missing), and its rectangle on the screen
  // (so tests can tap it: host.TapWidget(image)).
  RectTransform& rectTransform() const;
  Rect screenRect() const;
  Canvas* canvas() const;

 private:
  Color color_ = Color::white();
  std::shared_ptr<Material> material_;
  bool raycastTarget_ = true;
  // The object's RectTransform once looked up: components stay on their object until it dies.
  mutable RectTransform* rectTransform_ = nullptr;
};

}  // namespace vexa::host
