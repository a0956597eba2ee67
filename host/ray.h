// A half-line in world space: an origin and a unit direction (a zero direction stays zero and
// hits nothing). Cameras make them from screen points; the physics casts them.
#pragma once

#include "host/vec3.h"

namespace vexa::host {

struct Ray {
  Vec3 origin;
  Vec3 direction;

  constexpr Ray() = default;
  Ray(Vec3 originIn, Vec3 directionIn) : origin(originIn), direction(directionIn.normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vexa::host
