#include "net/response_parser.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace vexa::net {
namespace {

using nlohmann::json;

// A key that is missing, null or holds a value of another kind leaves the field as constructed: the
// caller then decides, as for a missing key (an odd field must not fail every request that reads it).
void ReadString(const json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return;
  out = it->get<std::string>();
}

// Integers, and numbers written with a fraction when the value is whole; anything outside the
// field's range is of another kind.
template <class Int>
void ReadInteger(const json& object, const char* key, Int& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(v);
  } else if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v >= static_cast<int64_t>(std::numeric_limits<Int>::min()) &&
        (v <= 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<Int>::max()))) {
      out = static_cast<Int>(v);
    }
  } else if (it->is_number_float()) {
    const double v = it->get<double>();
    if (std::isfinite(v) && std::trunc(v) == v && v >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        v < static_cast<double>(std::numeric_limits<Int>::max())) {
      out = static_cast<Int>(v);
    }
  }
}

BackendResponse Fill(ResponseType expected, const json& o) {
  switch (expected) {
    case ResponseType::CreateUser: {
      ResponseCreateUser r;
      ReadString(o, "UserID", r.UserID);
      return r;
    }
    case ResponseType::GetProfile: {
      ResponseGetProfile r;
      ReadString(o, "Data", r.Data);
      return r;
    }
    case ResponseType::SaveProfile: {
      ResponseSaveProfile r;
      ReadString(o, "SecretCode", r.SecretCode);
      return r;
    }
    case ResponseType::SetCounter: {
      ResponseSetCounter r;
      ReadString(o, "Counter", r.Counter);
      ReadInteger(o, "SetOn", r.SetOn);
      return r;
    }
    case ResponseType::GetCounter: {
      ResponseGetCounter r;
      ReadString(o, "Counter", r.Counter);
      ReadInteger(o, "Passed", r.Passed);
      ReadInteger(o, "SetOn", r.SetOn);
      return r;
    }
    case ResponseType::SetStatistics:
      break;
  }
  return ResponseSetStatistics{};
}

}  // namespace

std::variant<BackendResponse, ResponseParser::Failure> ResponseParser::Parse(ResponseType expected,
                                                                            std::string_view body) {
  if (expected == ResponseType::SetStatistics) return BackendResponse{ResponseSetStatistics{std::string(body)}};
  const std::string what = std::string("malformed ") + std::string(ResponseTypeName(expected)) + ": ";
  const json document = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Failure{what + "the body is not JSON"};
  if (!document.is_object()) return Failure{what + "the body is not a JSON object"};
  return Fill(expected, document);
}

}  // namespace vexa::net
