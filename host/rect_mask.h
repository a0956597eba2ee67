// Clips the widgets under its object to its own rectangle: the window draws nothing of them
// outside it, and pointers outside it pass them by. The viewport of an enabled scroll view clips
// its content the same way without a mask of its own. A disabled mask clips nothing.
#pragma once

#include "host/behaviour.h"
#include "host/vec2.h"

namespace vexa::host {

class GameObject;

class RectMask : public Behaviour {
 public:
  RectMask() = default;
  RectMask(const RectMask&) = default;

  // True when every enabled mask on `object`'s ancestors (and itself), and the viewport of every
  // enabled scroll view above it, contains the screen point.
  static bool PassesMasks(const GameObject& object, Vec2 screenPoint);
};

}  // namespace vexa::host
