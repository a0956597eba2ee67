// A particle effect as render data: played and stopped by the game, drawn by the window from the
// burst size, lifetime, colour, size and speed. Headless it keeps time on the game clock: a played
// effect is playing for its duration plus its particles' lifetime (for ever when looping) until
// Stop. It counts its plays and remembers where it was when last played, for tests.
#pragma once

#include "host/color.h"
#include "host/component.h"
#include "host/vec3.h"

namespace vexa::host {

class ParticleEffect : public Component {
 public:
  ParticleEffect() = default;
  // A copy keeps the settings and starts stopped, with no plays counted.
  ParticleEffect(const ParticleEffect& original);

  // Restarts the effect; with children, every ParticleEffect below the object too.
  void Play(bool withChildren = true);
  // Stops emitting and clears the particles at once.
  void Stop(bool withChildren = true);
  bool isPlaying() const;
  // Seconds of game time since the last Play (0 when never played).
  float time() const;
  int playCount() const { return playCount_; }
  Vec3 lastPlayPosition() const { return lastPlayPosition_; }

  float duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }
  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  int burstCount() const { return burstCount_; }
  void SetBurstCount(int count) { burstCount_ = count > 0 ? count : 0; }
  float lifetime() const { return lifetime_; }
  void SetLifetime(float seconds) { lifetime_ = seconds > 0 ? seconds : 0; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  float startSize() const { return startSize_; }
  void SetStartSize(float s) { startSize_ = s; }
  float startSpeed() const { return startSpeed_; }
  void SetStartSpeed(float s) { startSpeed_ = s; }

 private:
  void PlaySelf();
  void StopSelf();

  float duration_ = 1.0f;
  bool loop_ = false;
  int burstCount_ = 10;
  float lifetime_ = 1.0f;
  Color startColor_ = Color::white();
  float startSize_ = 0.2f;
  float startSpeed_ = 1.0f;
  bool played_ = false;
  bool stopped_ = true;
  double startTime_ = 0.0;
  int playCount_ = 0;
  Vec3 lastPlayPosition_;
};

}  // namespace vexa::host
