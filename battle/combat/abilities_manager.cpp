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

namespace {

void SetHeroAnimationSpeed(float speed) {
  if (PlayerController* hero = PlayerController::TryInstance()) {
    if (host::Animator* animator = hero->animator()) animator->SetSpeed(speed);
  }
}

}  // namespace

void AbilitiesManager::StartAbility(Ability ability, host::Vec3 target) {
  UniverseManager* universe = UniverseManager::TryInstance();
  abilitiesUsed += 1;
  switch (ability) {
    case Ability::ram:
      if (ram) {
        if (auto* controller = ram->GetComponent<RamController>()) controller->StartRam(target);
      }
      if (universe) {
        universe->statsBatteringRamUses += 1;
        universe->tally.uses[BattleTally::Index(DamageSource::ram)] += 1;
      }
      break;
    case Ability::empfield:
      if (auto* field = gameObject().GetComponent<EMPFieldController>()) field->StartEnergyField(target);
      if (universe) {
        universe->statsEMPFieldUses += 1;
        universe->tally.uses[BattleTally::Index(DamageSource::empField)] += 1;
      }
      break;
    case Ability::airsupport:
      if (auto* air = gameObject().GetComponent<AirSupportController>()) air->StartSplashDamage(target);
      if (universe) {
        universe->statsAirSupportUses += 1;
        universe->tally.uses[BattleTally::Index(DamageSource::airSupport)] += 1;
      }
      break;
    case Ability::grenade:
      if (universe) {
        const bool emp = universe->grenadeType == GrenadeType::EMPGrenade;
        universe->tally.uses[BattleTally::Index(emp ? DamageSource::empGrenade : DamageSource::explosionGrenade)] += 1;
      }
      if (PlayerController* hero = PlayerController::TryInstance()) {
        if (host::Animator* animator = hero->animator()) animator->SetTrigger(grenadeTriggerAnimHash);
      }
      SetHeroAnimationSpeed(2.0f);
      if (gameObject().activeInHierarchy()) StartRoutine(ThrowAfterSwing(target));
      break;
  }
}

host::Routine AbilitiesManager::ThrowAfterSwing(host::Vec3 target) {
  co_await host::Wait(0.66f);
  const UniverseManager* universe = UniverseManager::TryInstance();
  const bool emp = universe != nullptr && universe->grenadeType == GrenadeType::EMPGrenade;
  host::GameObject* grenade = emp ? empGrenade.get() : explosionGrenade.get();
  if (grenade != nullptr) {
    if (auto* controller = grenade->GetComponent<GrenadeController>()) controller->ThrowGrenade(target);
  }
  SetHeroAnimationSpeed(1.0f);
}

}  // namespace vexa
