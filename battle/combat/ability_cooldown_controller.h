// The cooldown of an ability button: after each use, and once when the stage starts, the button's
// radial fill grows over the ability's cooldown on game time (slow motion slows it) and the button
// comes back when it is full. An energy ability's button shows an overlay while energy is short; the
// grenade button with no grenades left only tells the player so. The interface switches dragging and
// the short-of-energy look through AbilityButtonControl.
#pragma once

#include "battle/combat/ability_button_control.h"
#include "battle/level/ability.h"
#include "host/behaviour.h"
#include "host/keyed_curve.h"
#include "host/ref.h"
#include "host/required.h"

namespace vexa::host {
class Button;
class Image;
}  // namespace vexa::host

namespace vexa {

class LevelPlayManager;
class UniverseManager;
class SoundManager;

class DisableButton;

class AbilityCooldownController : public host::Behaviour, public AbilityButtonControl {
 public:
  float cooldownTime = 1.0f;
  // Every button starts the stage cooling down.
  bool isCooldown = true;
  bool noEnergy = false;
  Ability ability = Ability::ram;
  host::Ref<host::Image> noEnergyImage;
  host::Ref<DisableButton> buttonSprite;
  host::KeyedCurve noEnergyAlphaCurve;

  void Awake() override;
  void Start() override;
  void Update() override;

  void CoolDown();

  bool IsCoolingDown() const override { return isCooldown; }
  void SetDraggable(bool draggable) override;
  void SetNoEnergy(bool value) override { noEnergy = value; }

  // The out-of-grenades remark, shown when the empty grenade button is tapped.
  int outOfGrenadesShown() const { return outOfGrenadesShown_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Required<SoundManager> sound_;
  bool IsEnergyAbility() const { return ability != Ability::grenade; }

  host::Ref<host::Image> fillImg_;
  host::Ref<host::Button> button_;
  int outOfGrenadesShown_ = 0;
};

}  // namespace vexa
