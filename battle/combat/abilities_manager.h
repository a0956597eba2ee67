// Releases the four placed abilities at a ground point: the ram, the EMP field, air support and the
// equipped grenade (thrown by the hero 0.66 s after the release). It also tells the level flow's
// tutorials whether an ability is being dragged.
#pragma once

#include <string_view>

#include "battle/level/ability.h"
#include "host/name_hash.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/singleton.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class PlayerController;
class UniverseManager;

class AbilitiesManager : public host::Singleton<AbilitiesManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.AbilitiesManager";
  static constexpr int grenadeTriggerAnimHash = host::NameHash("Grenade");

  host::Ref<host::GameObject> ram;
  host::Ref<host::GameObject> empGrenade;
  host::Ref<host::GameObject> explosionGrenade;
  bool abilityIsDragging = false;
  // Abilities released this stage (grenades included), for the development report.
  int abilitiesUsed = 0;

  void StartAbility(Ability ability, host::Vec3 targetPosition);

  void Start() override;

 private:
  void SetHeroAnimationSpeed(float speed);
  host::Required<PlayerController> hero_;
  host::Required<UniverseManager> universe_;
  host::Routine ThrowAfterSwing(host::Vec3 target);
};

}  // namespace vexa
