// What one try's battle actually showed, sampled once a frame from outside the battle: the damage the
// player dealt (every source: weapons, grenades, abilities, drone and shock guns, as health lost by
// the enemies), the seconds there was something to shoot, the barrier damage taken, and how long the
// ordinary enemies walk before they can attack. The battle is split in two phases: the waves (no boss
// alive) and the boss fight (a boss alive, with its escort and any wave still on the field).
#pragma once

#include <unordered_map>

namespace vexa::host {
class GameObject;
}

namespace vexa::app {

class CampaignMeter {
 public:
  struct Phase {
    float damage = 0.0f;         // health the player took off enemies and bosses in this phase
    float seconds = 0.0f;        // game seconds of this phase with at least one enemy or boss alive
    float barrierDamage = 0.0f;  // barrier health lost in this phase
    // Damage a second while there was something to shoot; 0 before anything was.
    float Dps() const { return seconds > 0.0f ? damage / seconds : 0.0f; }
    // Barrier damage a second over the same seconds.
    float BarrierDps() const { return seconds > 0.0f ? barrierDamage / seconds : 0.0f; }
  };

  // After every frame of the battle, with the game seconds it took. Needs the Level scene; does
  // nothing without it.
  void Sample(float seconds);

  const Phase& waves() const { return waves_; }
  const Phase& bosses() const { return bosses_; }
  // The mean seconds an ordinary enemy walks from where it first showed to where it can attack (the
  // barrier for a walker, its range for a shooter), at its own speed; 0 before any enemy showed.
  float ArrivalSeconds() const { return arrivals_ > 0 ? arrivalSum_ / static_cast<float>(arrivals_) : 0.0f; }

 private:
  struct Seen {
    int life = 0;
    float hp = 0.0f;
    float maxHp = 0.0f;
    bool arrivalTaken = false;
  };

  Phase waves_;
  Phase bosses_;
  float arrivalSum_ = 0.0f;
  int arrivals_ = 0;
  float lastBarrier_ = -1.0f;
  bool bossWasAlive_ = false;
  std::unordered_map<const host::GameObject*, Seen> seen_;
};

}  // namespace vexa::app
