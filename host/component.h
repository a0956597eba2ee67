// Base of everything attached to a scene object: plain data components (colliders, renderers,
// widgets) derive from it directly, behaviours through Behaviour. A component lives exactly as
// long as its object; its Ref handles read absent once the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "host/life_token.h"

namespace vexa::host {

class GameObject;
class ObjectCopier;
class Transform;
class World;

class Component {
 public:
  Component();
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // True from the moment Destroy is called on the object until it is removed.
  bool destroyed() const { return !life_->alive; }
  const LifePtr& lifeToken() const { return life_; }
  int executionOrder() const { return executionOrder_; }
  uint64_t creationIndex() const { return creationIndex_; }
  // Whether GameObject::Instantiate can copy this component (its type is copy-constructible).
  bool copyable() const { return cloner_ != nullptr; }

 protected:
  // Copies made by GameObject::Instantiate: the field values come from the derived class's copy
  // constructor; the identity (life token, owner, creation index) is always fresh.
  Component(const Component& original);

 private:
  friend class GameObject;
  friend class ObjectCopier;
  friend class World;
  using Cloner = std::unique_ptr<Component> (*)(const Component& original);

  Cloner cloner_ = nullptr;  // set by AddComponent when the type can be copied
  GameObject* owner_ = nullptr;
  LifePtr life_;
  int executionOrder_ = 0;
  uint64_t creationIndex_ = 0;
  bool buildPending_ = false;  // added inside a build whose lifecycle calls are still held back
};

}  // namespace vexa::host
