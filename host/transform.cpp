/*
 * Resolves world poses by recursing up the parent chain, and turns world positions and rotations
 * back into local values through the inverse of that chain. Those writes end in the local setters,
 * which normalize rotations and report widget moves. A parent pointer and the matching entry in
 * the parent's child list form one link, so code that changes one must change the other.
 */
#include "host/transform.h"

#include <algorithm>

#include "host/game_object.h"
#include "host/world.h"

namespace vexa::host {

Transform::~Transform() {
  // Unlinks both ways so no relative keeps a dangling pointer. Children are not deleted: they
  // become roots, and their unchanged local values now read as world values.
  if (parent_) std::erase(parent_->children_, this);
  for (Transform* c : children_) c->parent_ = nullptr;
}

const LifePtr& Transform::lifeToken() const { return owner_->lifeToken(); }

void Transform::NoteWidgetMoved() { owner_->world_->NoteWidgetLayoutChange(); }
void Transform::NoteWidgetTreeChange() { owner_->world_->NoteWidgetTreeChange(); }

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then translate; the inverse undoes these in reverse. Unrotated, with
  // position x 1 and scale 2, local x 3 becomes 7, and back (7 - 1) / 2 = 3.
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 unrotated = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  // An axis scaled to zero has no inverse, so it answers 0 instead of dividing by zero.
  auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {div(unrotated.x, localScale_.x), div(unrotated.y, localScale_.y), div(unrotated.z, localScale_.z)};
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuse cycles: an object cannot become a child of its own descendant.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;
  }
  // The world pose must be read before relinking, since afterwards these calls would go through
  // the new parent.
  Vec3 worldPos = position();
  Quaternion worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (widget_ || (parent_ && parent_->widget_) || (newParent && newParent->widget_)) NoteWidgetTreeChange();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // World scale 6 under a parent scale of 2 gives local 3; under a zero parent scale the world
    // number is kept as the local one.
    auto div = [](float a, float s) { return s != 0.0f ? a / s : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  owner_->OnParentChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == name) return c;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  if (widget_) NoteWidgetTreeChange();
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

}  // namespace vexa::host
