// Recognises the game's requests: the game id header, and the request id that must be the MD5 of
// the game id and the request's own time minus the shared offset, with that time close to the
// server's clock. Also the shape rules for the identifiers every request carries.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::server {

class RequestGuard {
 public:
  struct Refusal {
    int status;
    std::string message;
  };
  // All values of one header, in arrival order (none when absent).
  using HeaderValues = std::function<std::vector<std::string>(const char* name)>;

  RequestGuard(std::string gameId, int64_t requestOffset, int64_t clockWindowSeconds);

  // Nothing when the request is the game's; else why not.
  std::optional<Refusal> Check(const HeaderValues& headers, int64_t now) const;

  // 32 lowercase hex digits of MD5(gameId + decimal(seconds - offset)).
  static std::string RequestId(std::string_view gameId, int64_t seconds, int64_t offset);
  // A device identifier: 1 to 128 of A-Z a-z 0-9 - _ . : { }.
  static bool IsDeviceId(std::string_view id);

 private:
  std::string gameId_;
  int64_t offset_;
  int64_t window_;
};

}  // namespace vexa::server
