#include "host/physics.h"

#include <algorithm>
#include <cmath>

#include "host/box_collider.h"
#include "host/game_object.h"
#include "host/world.h"

namespace vexa::host {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
int RaycastHit::layer() const { return collider ? collider->gameObject().layer() : -1; }

namespace {

// Live, on a masked layer, and with no flattened axis anywhere up its chain (a box of zero
// thickness has no inside to enter). One walk answers all three.
bool Castable(const BoxCollider& c, LayerMask mask) {
  if (!c.enabled() || c.destroyed()) return false;
  const GameObject& o = c.gameObject();
  if (!mask.Contains(o.layer())) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
    Vec3 s = t->localScale();
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return false;
  }
  return true;
}

// The entry distance of the ray into the collider's box, with the local axis and side of the face
// entered; nothing when it misses, when the entry lies beyond maxDistance or when the ray starts inside.
struct Entry {
  float distance;
  int axis;
  float side;
};

std::optional<Entry> Enter(const BoxCollider& c, const Ray& ray, float maxDistance) {
  const Transform& t = c.transform();
  // Into the box's local frame, where it is axis aligned. The map is affine, so the world distance
  // along the unit direction stays the ray parameter.
  Vec3 o = t.InverseTransformPoint(ray.origin);
  Vec3 d = t.InverseTransformPoint(ray.origin + ray.direction) - o;
  float origin[3] = {o.x, o.y, o.z};
  float dir[3] = {d.x, d.y, d.z};
  float centre[3] = {c.center.x, c.center.y, c.center.z};
  float half[3] = {std::fabs(c.size.x) * 0.5f, std::fabs(c.size.y) * 0.5f, std::fabs(c.size.z) * 0.5f};
  float tNear = -Physics::kInfinity;
  float tFar = Physics::kInfinity;
  int axis = -1;
  float side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float lo = centre[i] - half[i];
    float hi = centre[i] + half[i];
    if (std::fabs(dir[i]) < 1e-12f) {
      if (origin[i] < lo || origin[i] > hi) return std::nullopt;
      continue;
    }
    float inv = 1.0f / dir[i];
    float t1 = (lo - origin[i]) * inv;
    float t2 = (hi - origin[i]) * inv;
    float s = -1.0f;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return std::nullopt;
  }
  if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return std::nullopt;
  return Entry{tNear, axis, side};
}

// Normals map by the inverse transpose: each level's rotation with its scale divided out.
Vec3 WorldNormal(const BoxCollider& c, const Entry& e) {
  Vec3 n{};
  (e.axis == 0 ? n.x : e.axis == 1 ? n.y : n.z) = e.side;
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Vec3 s = t->localScale();
    n = t->localRotation() * Vec3{n.x / s.x, n.y / s.y, n.z / s.z};
  }
  return n.normalized();
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) const {
  RaycastHit hit;
  if (!Raycast(ray, hit, maxDistance, mask)) return std::nullopt;
  return hit;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) const {
  if (!(maxDistance >= 0.0f) || ray.direction.sqrMagnitude() < 0.5f) return false;
  const BoxCollider* best = nullptr;
  Entry bestEntry{};
  float limit = maxDistance;
  for (const BoxCollider* c : world_.ComponentsOf<BoxCollider>()) {
    if (!Castable(*c, mask)) continue;
    auto e = Enter(*c, ray, limit);
    if (!e || (best && e->distance >= bestEntry.distance)) continue;
    best = c;
    bestEntry = *e;
    limit = e->distance;
  }
  if (!best) return false;
  hit.distance = bestEntry.distance;
  hit.point = ray.GetPoint(bestEntry.distance);
  hit.normal = WorldNormal(*best, bestEntry);
  hit.collider = const_cast<BoxCollider*>(best);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) const {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0.0f) || ray.direction.sqrMagnitude() < 0.5f) return hits;
  for (const BoxCollider* c : world_.ComponentsOf<BoxCollider>()) {
    if (!Castable(*c, mask)) continue;
    auto e = Enter(*c, ray, maxDistance);
    if (!e) continue;
    RaycastHit h;
    h.distance = e->distance;
    h.point = ray.GetPoint(e->distance);
    h.normal = WorldNormal(*c, *e);
    h.collider = const_cast<BoxCollider*>(c);
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

void Physics::IgnoreCollision(const BoxCollider& a, const BoxCollider& b, bool ignore) {
  std::erase_if(ignored_, [&](const auto& p) {
    return !p.first || !p.second || (p.first.get() == &a && p.second.get() == &b) ||
           (p.first.get() == &b && p.second.get() == &a);
  });
  if (ignore && !a.destroyed() && !b.destroyed()) ignored_.emplace_back(Ref<const BoxCollider>(&a), Ref<const BoxCollider>(&b));
}

bool Physics::GetIgnoreCollision(const BoxCollider& a, const BoxCollider& b) const {
  std::erase_if(ignored_, [](const auto& p) { return !p.first || !p.second; });
  for (const auto& p : ignored_) {
    if ((p.first.get() == &a && p.second.get() == &b) || (p.first.get() == &b && p.second.get() == &a)) return true;
  }
  return false;
}

}  // namespace vexa::host
