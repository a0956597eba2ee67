/*
 * Forwards each frame to the installed service; without one, Update does nothing.
 */
#include "services/notifications.h"

#include "host/game_object.h"

namespace vexa {

void Notifications::Awake() { host::GameObject::DontDestroyOnLoad(gameObject()); }

void Notifications::Update() {
  if (service_) service_->Update();
}

}  // namespace vexa
