/*
 * Carries a grenade from throw to landing. ThrowGrenade stores both ends of the arc, resets the
 * timer and activates the object; Update then moves it until it arrives and calls the kind's Land.
 * If Land answers true the object stays active and later frames go to AfterLanding, otherwise it
 * is hidden.
 */
#include "battle/combat/grenade_controller.h"

#include "audio/grenade_sound_controller.h"
#include "battle/combat/player_controller.h"
#include "battle/enemies/math_parabola.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "host/box_collider.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

void GrenadeController::Start() {
  flow_.Resolve(*this);
  hero_.Resolve(*this);
  universe_.Resolve(*this);
}

void GrenadeController::OnSelect() {
  if (GrenadeSoundController* sound = SoundPlayer()) sound->Select();
}

void GrenadeController::IgnoreBarrier() {
  auto* own = gameObject().GetComponent<host::BoxCollider>();
  // Reads universe_, so a kind calls this after the base Start; with no fence, or a collider
  // absent on either side, collisions stay as they are.
  if (!universe_->fence || own == nullptr) return;
  if (auto* barrier = universe_->fence->GetComponent<host::BoxCollider>()) {
    host::Engine::Current().physics().IgnoreCollision(*own, *barrier, true);
  }
}

void GrenadeController::PlayAt(const host::Ref<host::GameObject>& effect, host::Vec3 at) {
  if (!effect) return;
  effect->transform().SetPosition(at);
  if (auto* particles = effect->GetComponentInChildren<host::ParticleEffect>(true)) particles->Play();
}

void GrenadeController::ThrowGrenade(host::Vec3 targetPos) {
  if (GrenadeSoundController* sound = SoundPlayer()) sound->Throw();
  host::Vec3 from = transform().position();
  // Without a right hand the arc starts where the grenade object already stands.
  if (hero_->rightHand) {
    from = hero_->rightHand->position();
  }
  transform().SetPosition(from);
  startPosition = from;
  targetPosition = targetPos;
  time = 0.0f;
  flying_ = true;
  gameObject().SetActive(true);
}

void GrenadeController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate) return;
  host::Engine& engine = host::Engine::Current();
  const float dt = engine.time().unscaledDeltaTime();
  if (!flying_) {
    AfterLanding(dt);
    return;
  }
  time += dt;
  transform().SetPosition(MathParabola::Parabola(startPosition, targetPosition, 4.0f, time));
  // The flight runs on unscaled time but the spin on scaled time, so slow motion slows the
  // tumbling and not the arrival.
  transform().Rotate((host::Vec3::left() + host::Vec3::forward()) * (400.0f * engine.time().deltaTime()));
  // The arc meets the target at exactly 1 s; the tolerance keeps a rounding hair from missing it.
  if (transform().position().y > targetPosition.y + 1e-4f && time < 1.0f) return;
  // Coming down to the target's height or reaching one second ends the flight. The snap removes
  // any overshoot, as when a frame carries the time from 0.98 to 1.03.
  transform().SetPosition(targetPosition);
  flying_ = false;
  time = 0.0f;
  if (!Land()) gameObject().SetActive(false);
}

}  // namespace vexa
