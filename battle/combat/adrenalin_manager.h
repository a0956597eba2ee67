// Slows the battle once per stage when the barrier runs low. Shape only: the level flow starts it
// and the universe stops it at game over; the slow motion itself comes with the combat code.
#pragma once

#include <string_view>

#include "host/singleton.h"

namespace vexa {

class AdrenalinManager : public host::Singleton<AdrenalinManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.AdrenalinManager";

  void EnableAdrenalin(float /*duration*/) {}
  void DisableAdrenalin() {}
};

}  // namespace vexa
