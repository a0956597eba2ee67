// What the profile's counters and statistics queue ask of the backend: mirror a counter, read one
// back, post a statistics record. The backend client implements it and registers itself in the
// engine's services while it lives, so this layer never depends on the client.
#pragma once

#include <string>

#include "host/component.h"
#include "host/ref.h"
#include "profile/backend_responses.h"

namespace vexa {

class BackendRequests {
 public:
  using Owner = host::Ref<host::Component>;

  // What a request hears when no backend client is in the running scenes.
  static constexpr std::string_view kNoBackend = "backend not configured";

  virtual ~BackendRequests() = default;

  virtual void SetCounter(OnResponseSuccees successListener, OnResponseError errorListener, std::string counterName,
                          int offset, Owner owner) = 0;
  virtual void GetCounter(OnResponseSuccees successListener, OnResponseError errorListener, std::string counterName,
                          Owner owner) = 0;
  virtual void SaveStatistics(OnResponseSuccees successListener, OnResponseError errorListener, std::string data,
                              Owner owner) = 0;

  // The backend client registered in the engine's services, else one among the running scenes'
  // components (a stand-in), or null.
  static BackendRequests* Find();
};

}  // namespace vexa
