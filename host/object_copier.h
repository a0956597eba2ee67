// Copies a live object tree for GameObject::Instantiate. It either builds the whole copy or, when
// a component type of the tree cannot be copied, refuses before creating anything; Ref handles in
// the copy that named parts of the original are redirected to the copy's parts.
#pragma once

#include "host/quaternion.h"
#include "host/vec3.h"

namespace vexa::host {

class Component;
class GameObject;
class Transform;

class ObjectCopier {
 public:
  struct Placement {
    Vec3 position;
    Quaternion rotation;
  };

  // The copy goes under `parent` keeping the original's local values, then, with a placement,
  // to that world position and rotation. Its Awake/OnEnable run when the outermost build ends.
  static GameObject& Copy(const GameObject& original, Transform* parent, const Placement* placement);
};

}  // namespace vexa::host
