// The stage lamps: now and then one of them flickers, and during an ability (hell mode) a lamp is
// picked every frame, so they flicker wildly. Nothing flickers anew while the battle is paused or
// over; flickers already running play out.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "host/random.h"
#include "host/ref.h"
#include "host/singleton.h"

namespace vexa {

namespace host {
class GameObject;
}

class LevelLampsController : public host::Singleton<LevelLampsController> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.LevelLampsController";

  // Each lamp object carries a LevelLampBlinkFX.
  std::vector<host::Ref<host::GameObject>> levelLamps;
  // Percent chance, less one, that a lamp starts flickering in a frame once the delay is over.
  int blinkProbability = 1;
  float minDelay = 0.1f;
  float maxDelay = 5.0f;
  // While this answers true (the battle paused or over) no lamp starts flickering and hell mode's
  // time stands; unset, it never holds.
  std::function<bool()> isHeld;

  void Awake() override;
  void Update() override;

  void HellMode(float seconds);
  bool inHellMode() const { return hellTime_ > 0.0f; }

 private:
  float hellTime_ = 0.0f;
  host::Random rnd_;
  float dt_ = 0.0f;
};

}  // namespace vexa
