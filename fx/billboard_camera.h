// Keeps a flat picture in the world facing the screen: every frame it turns to the main camera's
// forward and up directions, so it never shows its edge or its back.
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa {

namespace host {
class GameObject;
}

class BillboardCamera : public host::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  host::Ref<host::GameObject> mainCamera_;
};

}  // namespace vexa
