#include "profile/backend_requests.h"

#include "host/game_object.h"

namespace vexa {

BackendRequests* BackendRequests::Find() { return host::GameObject::FindObjectOfType<BackendRequests>(); }

}  // namespace vexa
