// The shared "still alive" flag behind every Ref<T>: the object or component clears it the moment
// it is destroyed (or its engine shuts down), so every handle to it reads as absent from then on.
#pragma once

#include <memory>

namespace vexa::host {

struct LifeToken {
  bool alive = true;
};

using LifePtr = std::shared_ptr<LifeToken>;

}  // namespace vexa::host
