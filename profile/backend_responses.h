// The records the backend answers with, the tag that names which record a request expects, and
// the two listener kinds every backend call takes. A record is filled from the JSON keys that equal
// its field names; a missing key leaves the field empty or 0 (a counter's elapsed time: -1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace vexa {

struct ResponseCreateUser {
  std::string UserID;
  bool operator==(const ResponseCreateUser&) const = default;
};

struct ResponseGetProfile {
  std::string Data;  // the profile backup text; empty when nothing is stored under the code
  bool operator==(const ResponseGetProfile&) const = default;
};

struct ResponseSaveProfile {
  std::string SecretCode;
  bool operator==(const ResponseSaveProfile&) const = default;
};

struct ResponseSetCounter {
  std::string Counter;
  uint64_t SetOn = 0;
  bool operator==(const ResponseSetCounter&) const = default;
};

struct ResponseGetCounter {
  std::string Counter;
  // -1 when the backend has no such counter, and also when its answer did not say: a missing or
  // malformed time must never restart a local counter (0 would mean "set just now").
  int32_t Passed = -1;
  uint64_t SetOn = 0;
  bool operator==(const ResponseGetCounter&) const = default;
};

struct ResponseSetStatistics {
  std::string data;  // the whole response body, unparsed
  bool operator==(const ResponseSetStatistics&) const = default;
};

// Which record a request expects; passed to error listeners so one handler can serve several requests.
enum class ResponseType { CreateUser, GetProfile, SaveProfile, SetCounter, GetCounter, SetStatistics };

std::string_view ResponseTypeName(ResponseType type);

using BackendResponse = std::variant<ResponseCreateUser, ResponseGetProfile, ResponseSaveProfile,
                                     ResponseSetCounter, ResponseGetCounter, ResponseSetStatistics>;

using OnResponseSuccees = std::function<void(const BackendResponse& response)>;
using OnResponseError = std::function<void(const std::string& error, long errorCode, ResponseType responseType)>;

}  // namespace vexa
