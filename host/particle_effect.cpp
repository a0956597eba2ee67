#include "host/particle_effect.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/transform.h"

namespace vexa::host {

namespace {
double GameClock() {
  Engine* e = Engine::TryCurrent();
  return e ? e->time().time() : 0.0;
}
}  // namespace

ParticleEffect::ParticleEffect(const ParticleEffect& original)
    : Component(original),
      duration_(original.duration_),
      loop_(original.loop_),
      burstCount_(original.burstCount_),
      lifetime_(original.lifetime_),
      startColor_(original.startColor_),
      startSize_(original.startSize_),
      startSpeed_(original.startSpeed_) {}

void ParticleEffect::PlaySelf() {
  played_ = true;
  stopped_ = false;
  startTime_ = GameClock();
  ++playCount_;
  lastPlayPosition_ = transform().position();
}

void ParticleEffect::StopSelf() { stopped_ = true; }

void ParticleEffect::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  for (ParticleEffect* p : gameObject().GetComponentsInChildren<ParticleEffect>()) p->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren) {
  if (!withChildren) {
    StopSelf();
    return;
  }
  for (ParticleEffect* p : gameObject().GetComponentsInChildren<ParticleEffect>(true)) p->StopSelf();
}

float ParticleEffect::time() const { return played_ ? static_cast<float>(GameClock() - startTime_) : 0.0f; }

bool ParticleEffect::isPlaying() const {
  // A deactivated effect is not drawn and counts as not playing, like one that was stopped.
  if (!played_ || stopped_ || destroyed() || !gameObject().activeInHierarchy()) return false;
  if (loop_) return true;
  // The last burst leaves at the end of the duration and its particles live on for their lifetime.
  return GameClock() - startTime_ < static_cast<double>(duration_) + lifetime_ - 1e-6;
}

}  // namespace vexa::host
