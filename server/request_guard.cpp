/*
 * Decides from the headers alone whether a request is accepted, and gives the first reason against
 * it. The checks run from game id to time to request id, because the id is recomputed from the
 * time that was just validated. User id and build version are tested for shape only. Malformed,
 * absent or repeated headers give 400, well-formed values that do not match give 403. Checking
 * changes no state of the guard.
 */
#include "server/request_guard.h"

#include <openssl/evp.h>

#include <charconv>
#include <memory>
#include <stdexcept>

namespace vexa::server {

namespace {

// An empty string passes, so the caller checks the length as well.
bool IsLowerHex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

bool IsPrintable(std::string_view s) {
  for (char c : s) {
    // Bytes above 0x7f are negative where char is signed and fail the first test; where it is
    // unsigned they fail the second.
    if (c < 0x20 || c > 0x7e) {
      return false;
    }
  }
  return true;
}

}  // namespace

RequestGuard::RequestGuard(std::string gameId, int64_t requestOffset, int64_t clockWindowSeconds)
    : gameId_(std::move(gameId)), offset_(requestOffset), window_(clockWindowSeconds) {}

std::string RequestGuard::RequestId(std::string_view gameId, int64_t seconds, int64_t offset) {
  // The number follows the id with no separator: id "demo", seconds 1000 and offset 300 hash the
  // text "demo700".
  const std::string text = std::string(gameId) + std::to_string(seconds - offset);
  // The smart pointer frees the context on the throwing path too.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    throw std::runtime_error("MD5 is not available");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < length; ++i) {
    // The high half of each byte comes first, so 0x3f is written as "3f".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0f];
  }
  return out;
}

bool RequestGuard::IsDeviceId(std::string_view id) {
  if (id.empty() || id.size() > 128) {
    return false;
  }
  for (char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == ':' || c == '{' || c == '}';
    if (!ok) {
      return false;
    }
  }
  return true;
}

std::optional<RequestGuard::Refusal> RequestGuard::Check(const HeaderValues& headers, int64_t now) const {
  // Fetches a header that must occur exactly once. A repeated one is refused rather than picking a
  // value, and the output is set only on success.
  auto single = [&](const char* name, std::string& value) -> std::optional<Refusal> {
    const std::vector<std::string> values = headers(name);
    if (values.empty()) {
      return Refusal{400, std::string("missing ") + name};
    }
    if (values.size() > 1) {
      return Refusal{400, std::string("repeated ") + name};
    }
    value = values.front();
    return std::nullopt;
  };

  std::string gameId;
  if (auto r = single("X-Game-ID", gameId)) return r;
  if (gameId != gameId_) {
    return Refusal{403, "wrong X-Game-ID"};
  }

  std::string dateTime;
  if (auto r = single("X-Request-DateTime", dateTime)) return r;
  int64_t seconds = 0;
  const char* end = dateTime.data() + dateTime.size();
  // At most 12 characters cannot overflow 64 bits, so comparing the end pointer is enough: it
  // stops short of the end on any character that is not a digit.
  if (dateTime.empty() || dateTime.size() > 12 || dateTime.front() == '-' ||
      std::from_chars(dateTime.data(), end, seconds).ptr != end) {
    return Refusal{400, "malformed X-Request-DateTime"};
  }
  // Both ends are inclusive: with a window of 300 and a clock at 1000, times 700 to 1300 pass.
  if (seconds < now - window_ || seconds > now + window_) {
    return Refusal{403, "X-Request-DateTime too far from the server's clock"};
  }

  std::string requestId;
  if (auto r = single("X-Request-ID", requestId)) return r;
  if (requestId.size() != 32 || !IsLowerHex(requestId)) {
    return Refusal{400, "malformed X-Request-ID"};
  }
  // The game reads the clock once for each of the two headers, so a second may pass between them.
  bool matches = false;
  // A request stamped 1000 may carry the id computed for 999, 1000 or 1001.
  for (int64_t d = -1; d <= 1 && !matches; ++d) {
    matches = RequestId(gameId_, seconds + d, offset_) == requestId;
  }
  if (!matches) {
    return Refusal{403, "wrong X-Request-ID"};
  }

  std::string userId;
  if (auto r = single("X-User-ID", userId)) return r;
  if (!IsDeviceId(userId)) {
    return Refusal{400, "malformed X-User-ID"};
  }

  // This header is optional: absence passes, but a value that is present must be short and
  // printable.
  const std::vector<std::string> build = headers("X-Build-Version");
  if (build.size() > 1) {
    return Refusal{400, "repeated X-Build-Version"};
  }
  if (!build.empty() && (build.front().size() > 64 || !IsPrintable(build.front()))) {
    return Refusal{400, "malformed X-Build-Version"};
  }
  return std::nullopt;
}

}  // namespace vexa::server
