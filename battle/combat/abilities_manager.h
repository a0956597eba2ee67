// Dispatches the four placed abilities. Shape only: the level flow's tutorials read whether an
// ability is being dragged; the abilities themselves come with the combat code.
#pragma once

#include <string_view>

#include "battle/level/ability.h"
#include "host/singleton.h"
#include "host/vec3.h"

namespace vexa {

class AbilitiesManager : public host::Singleton<AbilitiesManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.AbilitiesManager";

  bool abilityIsDragging = false;

  void StartAbility(Ability /*ability*/, host::Vec3 /*targetPosition*/) {}
};

}  // namespace vexa
