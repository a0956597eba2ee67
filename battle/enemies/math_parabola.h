// The arc of a thrown grenade: the straight line from start to end, lifted by a parabola that
// reaches `height` above it halfway.
#pragma once

#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa {

class MathParabola {
 public:
  static host::Vec3 Parabola(host::Vec3 start, host::Vec3 end, float height, float t);
  static host::Vec2 Parabola(host::Vec2 start, host::Vec2 end, float height, float t);
};

}  // namespace vexa
