// Adrenaline: once per stage, when the barrier runs low, the battle goes into slow motion for a while,
// the weapon in hand hits (1 + boost) harder and the screen edges pulse. The damage boost is applied
// per shot while adrenaline runs, so a weapon switch in slow motion leaves no weapon changed after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/post_process_profile.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "host/tween.h"
#include "host/required.h"

namespace vexa::host {
class PostProcessVolume;
}

namespace vexa {

class LevelPlayManager;

enum class AdrenalinState : int32_t { idle = 0, adrenalin = 1 };

class AdrenalinManager : public host::Singleton<AdrenalinManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.AdrenalinManager";

  AdrenalinState adrenalinState = AdrenalinState::idle;
  float adrenalinDuration = 0.0f;
  float adrenalinTime = 0.0f;
  std::shared_ptr<host::PostProcessProfile> ppProfile;

  void Start() override;
  void Update() override;
  // A stage left while adrenaline runs (the pause menu's quit) brings its sound back to normal.
  void OnDestroy() override;

  void EnableAdrenalin(float duration);
  void DisableAdrenalin();

  // What a shot of the weapon in hand is multiplied by now: 1 + the damage perk while adrenaline runs.
  float DamageFactor() const;
  // The game clock's time scale adrenaline sets: (1 - the slow-down perk) x 0.8.
  static float SlowMotionScale();

 private:
  host::Required<LevelPlayManager> flow_;
  host::PostProcessVolume* Volume();

  host::Ref<host::PostProcessVolume> ppVolume_;
  host::Tween animationTween_;
};

}  // namespace vexa
