// Base of everything attached to a scene object: plain data components (colliders, renderers,
// widgets) derive from it directly, behaviours through Behaviour. A component lives exactly as
// long as its object; its Ref handles read absent once the object is destroyed.
#pragma once

#include <cstdint>

#include "host/life_token.h"

namespace vexa::host {

class GameObject;
class Transform;
class World;

class Component {
 public:
  Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // True from the moment Destroy is called on the object until it is removed.
  bool destroyed() const { return !life_->alive; }
  const LifePtr& lifeToken() const { return life_; }
  int executionOrder() const { return executionOrder_; }
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  LifePtr life_;
  int executionOrder_ = 0;
  uint64_t creationIndex_ = 0;
  bool buildPending_ = false;  // added inside a build whose lifecycle calls are still held back
};

}  // namespace vexa::host
