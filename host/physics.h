// Ray casts against the box colliders of one engine: the nearest hit within a layer mask, with
// the point, the face normal, the distance and the collider. Boxes are oriented with their objects
// (parents' rotations and scales included). There is no rigid-body simulation; ignoring a pair of
// colliders is only recorded, since without simulated bodies nothing collides.
#pragma once

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "host/layer_mask.h"
#include "host/ray.h"
#include "host/ref.h"
#include "host/vec3.h"

namespace vexa::host {

class BoxCollider;
class GameObject;
class Transform;
class World;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // unit normal of the face the ray enters
  float distance = 0.0f;
  BoxCollider* collider = nullptr;  // valid for the frame of the cast
  GameObject* gameObject() const;
  Transform* transform() const;
  // The hit object's layer (9 "Enemies", 10 "Environment").
  int layer() const;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(World& world) : world_(world) {}
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The nearest live collider on a layer of `mask` that the ray enters within maxDistance (none
  // for a negative one or a zero direction). A ray that starts inside a box does not hit that box.
  // Of boxes hit at the same distance, the first created wins.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                    LayerMask mask = LayerMask::Everything()) const;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask mask = LayerMask::Everything()) const;
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask mask = LayerMask::Everything()) const {
    return Raycast(Ray(origin, direction), hit, maxDistance, mask);
  }
  // Every such hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     LayerMask mask = LayerMask::Everything()) const;

  // Recorded per pair (either order); pairs with a destroyed collider are forgotten.
  void IgnoreCollision(const BoxCollider& a, const BoxCollider& b, bool ignore = true);
  bool GetIgnoreCollision(const BoxCollider& a, const BoxCollider& b) const;

 private:
  World& world_;
  mutable std::vector<std::pair<Ref<const BoxCollider>, Ref<const BoxCollider>>> ignored_;
};

}  // namespace vexa::host
