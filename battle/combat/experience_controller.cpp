/*
 * Each frame after the bounce, the sphere moves toward the hero's current position; on arrival it
 * plays the burst kept on the hero, destroys its own object, plays the pickup sound and may roll a
 * spoken remark.
 */
#include "battle/combat/experience_controller.h"

#include "audio/player_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

void ExperienceController::Leave(float dt) {
  PlayerController* hero = &*hero_;
  host::Transform& t = transform();
  const host::Vec3 target = hero->transform().position();
  // The step is capped at the remaining distance, so the sphere ends exactly on the hero: at speed
  // 10 a 0.05 s frame moves it 0.5 units at most.
  t.SetPosition(host::Vec3::MoveTowards(t.position(), target, movementSpeed * dt));
  if (!host::Vec3::Approximately(t.position(), target)) return;
  if (host::GameObject* particles = hero->experienceParticles.get()) {
    particles->SetActive(true);
    if (auto* effect = particles->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
  }
  host::GameObject::Destroy(gameObject());
  sound_->playerSoundController().ExperiencePickup();
  if (RollRemark(flow_->experiencePickupSoundsPlayed)) {
    HeroSpeech::Say(Remark::ExperiencePickup);
  }
}

}  // namespace vexa
