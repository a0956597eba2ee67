// One answer per backend request, whatever the client reports: offline, a request hears two
// errors, and a player must see one popup, not two. Each request takes a fresh guard; the first
// listener call through it passes and every later one is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "profile/backend_responses.h"

namespace vexa {

class BackendAnswerGuard {
 public:
  BackendAnswerGuard() : answered_(std::make_shared<bool>(false)) {}

  OnResponseSuccees Success(OnResponseSuccees listener) const {
    return [answered = answered_, listener = std::move(listener)](const BackendResponse& response) {
      if (*answered) return;
      *answered = true;
      listener(response);
    };
  }
  OnResponseError Error(OnResponseError listener) const {
    return [answered = answered_, listener = std::move(listener)](const std::string& e, long code, ResponseType type) {
      if (*answered) return;
      *answered = true;
      listener(e, code, type);
    };
  }

 private:
  std::shared_ptr<bool> answered_;
};

}  // namespace vexa
