/*
 * Gives each response tag the name of its record type, as a view of a string literal that never
 * expires.
 */
#include "profile/backend_responses.h"

namespace vexa {

std::string_view ResponseTypeName(ResponseType type) {
  switch (type) {
    case ResponseType::CreateUser: return "ResponseCreateUser";
    case ResponseType::GetProfile: return "ResponseGetProfile";
    case ResponseType::SaveProfile: return "ResponseSaveProfile";
    case ResponseType::SetCounter: return "ResponseSetCounter";
    case ResponseType::GetCounter: return "ResponseGetCounter";
    case ResponseType::SetStatistics: return "ResponseSetStatistics";
  }
  // Reached only by a value cast from outside the enum.
  return "unknown response";
}

}  // namespace vexa
