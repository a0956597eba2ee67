// The battering ram: released at a ground point, it sweeps the whole lane of its width across the
// field 0.1 s later, pushing back every enemy that touches the lane and taking half the health of an
// ordinary enemy (a quarter of a boss's).
#pragma once

#include <vector>

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class UniverseManager;

class RamController : public host::Behaviour {
 public:
  static constexpr float damageRatio = 0.5f;

  float energyConsumption = 0.0f;
  host::Ref<host::GameObject> heatWave;

  void Start() override;
  void Update() override;

  void StartRam(host::Vec3 targetPosition);
  void PushBackEnemies();
  void PushBack(const std::vector<host::Ref<host::GameObject>>& enemies, float ramMinWidth, float ramMaxWidth);

  float ramWidth() const { return ramWidth_; }
  float ramDistance() const { return ramDistance_; }
  bool pending() const { return isPushBack_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Vec3 ramStartPosition_;
  float ramDistance_ = 0.0f;
  float ramWidth_ = 0.0f;
  float duration_ = 0.0f;
  float shownFor_ = 0.0f;
  bool isPushBack_ = false;
};

}  // namespace vexa
