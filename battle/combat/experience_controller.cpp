#include "battle/combat/experience_controller.h"

#include "audio/player_sound_controller.h"
#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"
#include "battle/combat/player_controller.h"
#include "battle/level/level_play_manager.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "host/particle_effect.h"
#include "hud/speech_text_controller.h"

namespace vexa {

host::Random& ExperienceController::rng() {
  // The engine's seeded generator: a run with the same seed rolls the same remarks.
  return host::Engine::Current().random();
}

void ExperienceController::Update() {
  LevelPlayManager* flow = LevelPlayManager::TryInstance();
  if (flow != nullptr && (flow->currentState == LevelPlayState::noupdate || flow->currentState == LevelPlayState::gameover)) {
    return;
  }
  host::Engine& engine = host::Engine::Current();
  const float dt = engine.time().unscaledDeltaTime();
  pingPongTime_ += dt;
  if (pingPongTime_ >= pingPongDuration) pingPong_ = false;
  host::Transform& t = transform();
  if (pingPong_) {
    const host::Vec3 p = t.position();
    t.SetPosition({p.x, host::Mathf::PingPong(static_cast<float>(engine.time().time()) * 3.0f, 1.5f), p.z});
    return;
  }
  PlayerController* hero = PlayerController::TryInstance();
  if (hero == nullptr) {
    host::GameObject::Destroy(gameObject());
    return;
  }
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
  if (flow != nullptr && flow->experiencePickupSoundsPlayed <= 1 && rng().Range(0, 101) >= 90) {
    flow->experiencePickupSoundsPlayed += 1;
    const int line = sound ? sound->speechSoundController().ExperiencePickup() : -1;
    if (SpeechTextController* text = PlayerController::SpeechText()) text->ExperiencePickup(line);
  }
}

}  // namespace vexa
