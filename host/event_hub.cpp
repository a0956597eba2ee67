/*
 * Looks the hub up through Engine::Current on each call, so without a current engine it throws
 * std::logic_error.
 */
#include "host/event_hub.h"

#include "host/engine.h"

namespace vexa::host {

EventHub& Events() {
  ServiceRegistry& services = Engine::Current().services();
  if (EventHub* hub = services.Find<EventHub>()) return *hub;
  return services.Register<EventHub>(std::make_shared<EventHub>());
}

}  // namespace vexa::host
