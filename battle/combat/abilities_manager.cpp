/*
 * Carries out a released ability at its ground point. The ram, EMP field and air support are
 * handed to their controllers within the call, while a grenade only starts the hero's swing and
 * leaves the throw to a delayed routine. Start has to resolve the hero and the universe first,
 * because releases go through them.
 */
#include "battle/combat/abilities_manager.h"

#include "battle/combat/air_support_controller.h"
#include "battle/combat/emp_field_controller.h"
#include "battle/combat/grenade_controller.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/ram_controller.h"
#include "battle/level/universe_manager.h"
#include "host/animator.h"
#include "host/game_object.h"

namespace vexa {

void AbilitiesManager::Start() {
  hero_.Resolve(*this);
  universe_.Resolve(*this);
}

void AbilitiesManager::SetHeroAnimationSpeed(float speed) {
  if (host::Animator* animator = hero_->animator()) animator->SetSpeed(speed);
}

void AbilitiesManager::StartAbility(Ability ability, host::Vec3 target) {
  UniverseManager* universe = &*universe_;
  // Counted ahead of the switch, so a grenade is included although its case adds to no universe
  // statistic.
  abilitiesUsed += 1;
  switch (ability) {
    case Ability::ram:
      if (ram) {
        if (auto* controller = ram->GetComponent<RamController>()) controller->StartRam(target);
      }
      universe->statsBatteringRamUses += 1;
      break;
    case Ability::empfield:
      if (auto* field = gameObject().GetComponent<EMPFieldController>()) field->StartEnergyField(target);
      universe->statsEMPFieldUses += 1;
      break;
    case Ability::airsupport:
      if (auto* air = gameObject().GetComponent<AirSupportController>()) air->StartSplashDamage(target);
      universe->statsAirSupportUses += 1;
      break;
    case Ability::grenade:
      if (host::Animator* animator = hero_->animator()) animator->SetTrigger(grenadeTriggerAnimHash);
      // The swing plays at double speed until ThrowAfterSwing sets it back to 1.
      SetHeroAnimationSpeed(2.0f);
      if (gameObject().activeInHierarchy()) StartRoutine(ThrowAfterSwing(target));
      break;
  }
}

host::Routine AbilitiesManager::ThrowAfterSwing(host::Vec3 target) {
  co_await host::Wait(0.66f);
  // The type is read after the wait, so the one equipped at the moment of the throw decides which
  // grenade flies.
  const bool emp = universe_->grenadeType == GrenadeType::EMPGrenade;
  host::GameObject* grenade = emp ? empGrenade.get() : explosionGrenade.get();
  if (grenade != nullptr) {
    if (auto* controller = grenade->GetComponent<GrenadeController>()) controller->ThrowGrenade(target);
  }
  SetHeroAnimationSpeed(1.0f);
}

}  // namespace vexa
