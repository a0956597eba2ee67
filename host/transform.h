// Position, rotation and scale of a scene object, local to its parent, with ordered children.
// World values are computed from the parent chain on every read, so moving a parent moves its
// children at once. Self-space helpers (Translate, Rotate, LookAt) follow the left-handed,
// y-up, +z-forward convention.
#pragma once

#include <string_view>
#include <vector>

#include "host/life_token.h"
#include "host/quaternion.h"
#include "host/vec3.h"

namespace vexa::host {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return *owner_; }
  // The transform lives and dies with its object, so a Ref<Transform> shares the object's token.
  const LifePtr& lifeToken() const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    if (widget_) NoteWidgetMoved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    if (widget_) NoteWidgetMoved();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    if (widget_) NoteWidgetMoved();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    if (widget_) NoteWidgetMoved();
  }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale as the product of the local scales up the chain (exact without skewed rotations).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Quaternion::Inverse(rotation()) * world; }

  // Moves by `offset` given in the object's own axes (scale does not stretch it).
  void Translate(Vec3 offset) { SetPosition(position() + TransformDirection(offset)); }
  void TranslateWorld(Vec3 offset) { SetPosition(position() + offset); }
  // Turns by Euler angles about the object's own axes.
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
  void Rotate(Vec3 axis, float degrees) { SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis)); }
  void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps its world pose; otherwise its local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // First direct child with that object name, or nullptr.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();

  // Set on the transforms of screen-space widget trees (and their ancestors) by the event system,
  // never cleared: a move, reparenting or activation of such an object tells the world, so cached
  // pointer answers are redone only when something they depend on changed.
  bool widget() const { return widget_; }
  void MarkWidget() { widget_ = true; }

 private:
  void NoteWidgetMoved();
  void NoteWidgetTreeChange();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quaternion localRotation_{};
  Vec3 localScale_{1, 1, 1};
  bool widget_ = false;
};

}  // namespace vexa::host
