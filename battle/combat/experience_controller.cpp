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
  PlayerController* hero = PlayerController::TryInstance();
  if (hero == nullptr) {
    host::GameObject::Destroy(gameObject());
    return;
  }
  host::Transform& t = transform();
  const host::Vec3 target = hero->transform().position();
  t.SetPosition(host::Vec3::MoveTowards(t.position(), target, movementSpeed * dt));
  if (!host::Vec3::Approximately(t.position(), target)) return;
  if (host::GameObject* particles = hero->experienceParticles.get()) {
    particles->SetActive(true);
    if (auto* effect = particles->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
  }
  host::GameObject::Destroy(gameObject());
  SoundManager* sound = SoundManager::TryInstance();
  if (sound) sound->playerSoundController().ExperiencePickup();
  LevelPlayManager* flow = LevelPlayManager::TryInstance();
  if (flow != nullptr && RollRemark(flow->experiencePickupSoundsPlayed)) {
    HeroSpeech::Say(Remark::ExperiencePickup);
  }
}

}  // namespace vexa
