// The barrier's shock guns: at a fixed rate, and only while the energy covers a zap, they zap the
// weakest of the enemies attacking the barrier, turning towards it. Each zap costs energy and the
// energy display is refreshed at once.
#pragma once

#include <string_view>
#include <vector>

#include "host/ref.h"
#include "host/singleton.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class UniverseManager;

class ShockGunsManager : public host::Singleton<ShockGunsManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ShockGunsManager";

  float damage = 0.0f;
  float attackSpeed = 1.0f;
  float energyRequirements = 0.0f;
  std::vector<host::Ref<host::GameObject>> shockGuns;

  void Start() override;
  void Update() override;

  int zaps() const { return zaps_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  float FireInterval() const { return attackSpeed > 0.0f ? 1.0f / attackSpeed : 1.0f; }

  float currentTimeout_ = 0.0f;
  int zaps_ = 0;
};

}  // namespace vexa
