// An opacity group: multiplies the alpha of every graphic under its object, and can make the
// widgets under it non-interactable or transparent to pointer events. Groups nest (alphas
// multiply, any "no" wins) unless a group ignores its parents. A disabled group has no effect.
#pragma once

#include "host/behaviour.h"

namespace vexa::host {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  float alpha() const { return alpha_; }
  // Clamped to [0, 1].
  void SetAlpha(float value);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value);

  // The combined effect of the enabled groups on `object` and its ancestors.
  static float AlphaFor(const GameObject& object);
  static bool InteractableFor(const GameObject& object);
  static bool BlocksRaycastsFor(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace vexa::host
