// The barrier's shock guns, a component on the barrier that the universe enables from their stage on.
// Shape only: zapping the barrier's attackers comes with the combat code.
#pragma once

#include <string_view>

#include "host/singleton.h"

namespace vexa {

class ShockGunsManager : public host::Singleton<ShockGunsManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ShockGunsManager";
};

}  // namespace vexa
