#include "net/response_parser.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace vexa::net {
namespace {

using nlohmann::json;

struct FieldError {
  std::string message;
};

// Missing and null keys leave the field as constructed.
void ReadString(const json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (!it->is_string()) throw FieldError{std::string("\"") + key + "\" is not a string"};
  out = it->get<std::string>();
}

// Accepts integers, and numbers written with a fraction only when the value is whole and in range.
template <class Int>
void ReadInteger(const json& object, const char* key, Int& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  const std::string bad = std::string("\"") + key + "\" is not a whole number in range";
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) throw FieldError{bad};
    out = static_cast<Int>(v);
  } else if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<Int>::max()))) {
      throw FieldError{bad};
    }
    out = static_cast<Int>(v);
  } else if (it->is_number_float()) {
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(std::numeric_limits<Int>::min()) ||
        v >= static_cast<double>(std::numeric_limits<Int>::max())) {
      throw FieldError{bad};
    }
    out = static_cast<Int>(v);
  } else {
    throw FieldError{bad};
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
  try {
    return Fill(expected, document);
  } catch (const FieldError& e) {
    return Failure{what + e.message};
  }
}

}  // namespace vexa::net
