// Feeds arbitrary bytes as the backend's reply body to every request kind: the reply parser must
// answer a record or a failure with a message, never crash or throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "net/response_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  using vexa::ResponseType;
  for (ResponseType type : {ResponseType::CreateUser, ResponseType::GetProfile, ResponseType::SaveProfile,
                            ResponseType::SetCounter, ResponseType::GetCounter, ResponseType::SetStatistics}) {
    const auto parsed = vexa::net::ResponseParser::Parse(type, body);
    if (const auto* failure = std::get_if<vexa::net::ResponseParser::Failure>(&parsed)) {
      if (failure->message.empty()) std::abort();
    }
  }
  return 0;
}
