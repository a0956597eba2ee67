#include "battle/combat/coin_controller.h"

#include <algorithm>

#include "audio/player_sound_controller.h"
#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"
#include "battle/combat/player_controller.h"
#include "battle/level/level_play_manager.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "hud/speech_text_controller.h"

namespace vexa {

host::Random& CoinController::rng() {
  // The engine's seeded generator: a run with the same seed rolls the same remarks.
  return host::Engine::Current().random();
}

void CoinController::Update() {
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
  t.SetPosition(host::Vec3::MoveTowards(t.position(), t.position() + host::Vec3::up(), movementSpeed * dt));
  // The shrink is measured per sixtieth of a second, so the coin's exit lasts as long at any frame rate.
  const float frames = dt * 60.0f;
  const host::Vec3 s = t.localScale();
  t.SetLocalScale({std::max(0.0f, s.x - 0.05f * frames), std::max(0.0f, s.y - 0.05f * frames),
                   std::max(0.0f, s.z - 0.5f * frames)});
  if (t.localScale().y >= 0.1f) return;
  host::GameObject::Destroy(gameObject());
  SoundManager* sound = SoundManager::TryInstance();
  if (sound) sound->playerSoundController().TokensPickup();
  if (flow != nullptr && flow->coinsPickupSoundsPlayed <= 1 && rng().Range(0, 101) >= 90) {
    flow->coinsPickupSoundsPlayed += 1;
    const int line = sound ? sound->speechSoundController().TokensPickup() : -1;
    if (SpeechTextController* text = PlayerController::SpeechText()) text->TokensPickup(line);
  }
}

}  // namespace vexa
