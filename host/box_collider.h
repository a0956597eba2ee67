// A box for ray casts: centre and size in the object's local units, so it moves, turns and scales
// with its object. The x size is the width, the y size the height and the z size the depth the
// game reads. A disabled collider, or one on an inactive object, is never hit.
#pragma once

#include "host/component.h"
#include "host/vec3.h"

namespace vexa::host {

class BoxCollider : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  // Enabled, its object active in the hierarchy and not being destroyed: ray casts can hit it.
  bool isLive() const;

  // The box's centre in world space and its size scaled by the object's world scale.
  Vec3 worldCenter() const;
  Vec3 worldSize() const;

 private:
  bool enabled_ = true;
};

}  // namespace vexa::host
