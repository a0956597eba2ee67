// Clips the widgets under its object to its own rectangle: the window draws nothing of them
// outside it, and pointers outside it pass them by (the viewport of a scroll view). A disabled
// mask clips nothing.
#pragma once

#include "host/behaviour.h"
#include "host/vec2.h"

namespace vexa::host {

class GameObject;

class RectMask : public Behaviour {
 public:
  RectMask() = default;
  RectMask(const RectMask&) = default;

  // True when every enabled mask on `object`'s ancestors (and itself) contains the screen point.
  static bool PassesMasks(const GameObject& object, Vec2 screenPoint);
};

}  // namespace vexa::host
