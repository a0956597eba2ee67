/*
 * Runs an ability button's cooldown, with the image's fill amount as its only clock. CoolDown
 * empties the fill and locks the button, then Update refills it frame by frame while the level is
 * being played. Once full, the button comes back for dragging, or for a grenade with no stock
 * left, as a plain button that reports the shortage. Start picks the duration from the game data,
 * and listeners hear of the end through AbilitiesChanged.
 */
#include "battle/combat/ability_cooldown_controller.h"

#include <algorithm>
#include <limits>

#include "audio/menu_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/combat/disable_button.h"
#include "battle/combat/item_drag_handler.h"
#include "battle/combat/player_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "profile/profile_manager.h"

namespace vexa {

void AbilityCooldownController::Awake() {
  fillImg_ = gameObject().GetComponent<host::Image>();
  button_ = gameObject().GetComponent<host::Button>();
  // Follows the two lookups because CoolDown works on them: a button already marked as cooling
  // starts empty and locked.
  if (isCooldown) CoolDown();
}

void AbilityCooldownController::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  sound_.Resolve(*this);
  const GameObjectsData& objects = GameData::Instance().gameObjects();
  switch (ability) {
    case Ability::ram: cooldownTime = objects.BatteringRam().CooldownRate(); break;
    case Ability::empfield: cooldownTime = objects.EMPField().CooldownRate(); break;
    case Ability::airsupport: cooldownTime = objects.AirSupport().CooldownRate(); break;
    case Ability::grenade: {
      // The equipped type is looked at once, here, so a later change of type does not alter this
      // duration.
      const bool emp = universe_->grenadeType == GrenadeType::EMPGrenade;
      cooldownTime = emp ? objects.EMPGrenades().UsageCooldownTime() : objects.ExplosionGrenades().UsageCooldownTime();
      break;
    }
  }
  // Placed after the switch so that it overrides the configured time of every ability.
  if (ProfileManager::GodModeOn()) cooldownTime = 2.0f;
}

void AbilityCooldownController::CoolDown() {
  if (host::Image* fill = fillImg_.get()) fill->SetFillAmount(0.0f);
  if (host::Button* b = button_.get()) b->SetInteractable(false);
  if (DisableButton* sprite = buttonSprite.get()) sprite->SwitchSprite(false);
  isCooldown = true;
}

void AbilityCooldownController::SetDraggable(bool draggable) {
  auto* drag = gameObject().GetComponent<ItemDragHandler>();
  // A cooling button is never made draggable from outside: it comes back by itself when it is full.
  // Before its first frame the handler is left alone, so that it gets its start (which begins the
  // stage's first cooldown).
  // A drag in progress is never cut off (its release must still come): the energy it paid is what
  // makes the interface switch the button off.
  if (drag != nullptr && drag->started() && !drag->isDragging()) drag->SetEnabled(draggable && !isCooldown);
}

void AbilityCooldownController::Update() {
  // Outside play the fill stands still, so a cooldown resumes where it stopped.
  if (flow_->currentState != LevelPlayState::playing) return;
  host::Engine& engine = host::Engine::Current();
  if (IsEnergyAbility() && noEnergyImage) {
    noEnergyImage->gameObject().SetActive(noEnergy);
    if (noEnergy) {
      host::Color c = noEnergyImage->color();
      c.a = noEnergyAlphaCurve.Evaluate(static_cast<float>(engine.time().time()));
      noEnergyImage->SetColor(c);
    }
  }
  if (!isCooldown) return;
  host::Image* fill = fillImg_.get();
  // With no image the fill counts as full, and the cooldown ends on the first update in play.
  const float amount = fill ? fill->fillAmount() : 1.0f;
  if (1.0f - amount > std::numeric_limits<float>::denorm_min()) {
    // With a 2 s cooldown and a 0.02 s frame the step is 0.01, so about 100 frames fill the
    // button. A zero duration fills it in one step.
    const float step = cooldownTime > 0.0f ? engine.time().deltaTime() / cooldownTime : 1.0f;
    if (fill) fill->SetFillAmount(std::min(1.0f, amount + step));
    return;
  }
  const bool grenadesLeft = universe_->grenadeStock > 0;
  auto* drag = gameObject().GetComponent<ItemDragHandler>();
  // Cleared before AbilitiesChanged is raised: events are delivered at once, and SetDraggable
  // refuses to enable dragging while this is still true.
  isCooldown = false;
  if (ability != Ability::grenade || grenadesLeft) {
    if (drag) drag->SetEnabled(true);
    if (host::Button* b = button_.get()) b->SetInteractable(true);
    if (DisableButton* sprite = buttonSprite.get()) sprite->SwitchSprite(true);
  } else {
    if (host::Button* b = button_.get()) {
      b->SetInteractable(true);
      // Clearing first keeps one listener however many cooldowns end without stock; otherwise a
      // single click would raise the event several times.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener(*this, [this] {
        outOfGrenadesShown_ += 1;
        RaiseBattleEvent(GrenadesRanOut{});
      });
    }
    if (DisableButton* sprite = buttonSprite.get()) sprite->SwitchSprite(false);
  }
  RaiseBattleEvent(AbilitiesChanged{});
  sound_->menuSoundController().AbilityAvailable();
}

}  // namespace vexa
