#include "profile/backend_requests.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/service_registry.h"

namespace vexa {

BackendRequests* BackendRequests::Find() {
  host::Engine* engine = host::Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  // The client registers itself while it lives; a stand-in component (tests) is found in the scene.
  if (BackendRequests* registered = engine->services().Find<BackendRequests>()) return registered;
  return host::GameObject::FindObjectOfType<BackendRequests>();
}

}  // namespace vexa
