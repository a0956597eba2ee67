/*
 * Times a pickup's bounce in real time, then hands every later frame to the subclass's `Leave`.
 */
#include "battle/combat/pickup_controller.h"

#include "battle/level/level_play_manager.h"
#include "host/engine.h"
#include "host/mathf.h"

namespace vexa {

void PickupController::Update() {
  LevelPlayManager* flow = LevelPlayManager::TryInstance();
  if (flow != nullptr && (flow->currentState == LevelPlayState::noupdate || flow->currentState == LevelPlayState::gameover)) {
    return;
  }
  host::Engine& engine = host::Engine::Current();
  const float dt = engine.time().unscaledDeltaTime();
  pingPongTime_ += dt;
  if (pingPongTime_ >= pingPongDuration) pingPong_ = false;
  if (pingPong_) {
    const host::Vec3 p = transform().position();
    // The height comes from the engine's clock, not `pingPongTime_`: it swings between 0 and 1.5,
    // up and down once a second.
    transform().SetPosition({p.x, host::Mathf::PingPong(static_cast<float>(engine.time().time()) * 3.0f, 1.5f), p.z});
    return;
  }
  Leave(dt);
}

// `played` is tested first, so after two remarks no number is drawn.
bool PickupController::RollRemark(int& played) {
  // The engine's seeded generator: a run with the same seed rolls the same remarks.
  if (played > 1 || host::Engine::Current().random().Range(0, 101) < 90) return false;
  played += 1;
  return true;
}

}  // namespace vexa
