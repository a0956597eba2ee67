/*
 * Bounces a dropped pickup in place until its duration is over, then hands each frame to the
 * kind's Leave. Both phases wait while the level is held or over.
 */
#include "battle/combat/pickup_controller.h"

#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/level/level_play_manager.h"
#include "host/engine.h"
#include "host/mathf.h"

namespace vexa {

void PickupController::Start() {
  flow_.Resolve(*this);
  hero_.Resolve(*this);
  sound_.Resolve(*this);
}

void PickupController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate || flow_->currentState == LevelPlayState::gameover) return;
  host::Engine& engine = host::Engine::Current();
  const float dt = engine.time().unscaledDeltaTime();
  pingPongTime_ += dt;
  // The bounce does not come back: from this frame on Leave takes over.
  if (pingPongTime_ >= pingPongDuration) pingPong_ = false;
  if (pingPong_) {
    const host::Vec3 p = transform().position();
    // The height follows the shared game clock, rising to 1.5 and falling again once a second: at
    // 0.75 s the value 2.25 folds back to 0.75.
    transform().SetPosition({p.x, host::Mathf::PingPong(static_cast<float>(engine.time().time()) * 3.0f, 1.5f), p.z});
    return;
  }
  Leave(dt);
}

bool PickupController::RollRemark(int& played) {
  // The engine's seeded generator: a run with the same seed rolls the same remarks.
  if (played > 1 || host::Engine::Current().random().Range(0, 101) < 90) return false;
  // Only a successful roll counts toward the limit.
  played += 1;
  return true;
}

}  // namespace vexa
