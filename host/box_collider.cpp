/*
 * Derives a box's world centre and size from its object's transform.
 */
#include "host/box_collider.h"

#include <cmath>

#include "host/game_object.h"

namespace vexa::host {

bool BoxCollider::isLive() const { return enabled_ && !destroyed() && gameObject().activeInHierarchy(); }

Vec3 BoxCollider::worldCenter() const { return transform().TransformPoint(center); }

Vec3 BoxCollider::worldSize() const {
  Vec3 s = Vec3::Scale(transform().lossyScale(), size);
  // Mirrored objects have a negative scale: -2 times size 3 still gives 6.
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace vexa::host
