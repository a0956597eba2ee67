// Turns a backend success body into the record its request expects. The statistics answer is
// passed through as text; every other body must be a JSON object whose known keys have the field's
// type, so a hostile or broken reply becomes a clear error instead of a half-filled record.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "profile/backend_responses.h"

namespace vexa::net {

class ResponseParser {
 public:
  struct Failure {
    std::string message;
  };
  static std::variant<BackendResponse, Failure> Parse(ResponseType expected, std::string_view body);
};

}  // namespace vexa::net
