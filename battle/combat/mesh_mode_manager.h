// Mesh mode: once the glasses have charged the player switches it on with the mesh button; for the
// discharge time every enemy shows its colour, same-coloured enemies are joined by lines, and a kill
// by the hero takes the whole colour group with it (the universe's death rule reads `currentState`).
// Then the glasses recharge. Every stage starts recharging; below the glasses' stage the button is
// hidden and the mode never comes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/post_process_profile.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "host/required.h"

namespace vexa::host {
class Button;
class Image;
class LineRenderer;
class PostProcessVolume;
}  // namespace vexa::host

namespace vexa {

class LevelPlayManager;
class UniverseManager;
class SoundManager;

enum class MeshModeState : int32_t { on = 0, off = 1, cooldown = 2 };

class MeshModeManager : public host::Singleton<MeshModeManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.MeshModeManager";

  MeshModeState currentState = MeshModeState::off;
  host::Ref<host::Button> meshButton;
  host::Ref<host::Image> meshModeBorder;
  std::shared_ptr<host::PostProcessProfile> ppProfile;
  std::vector<host::Ref<host::LineRenderer>> lines;

  void Start() override;
  void Update() override;

  void InitMeshMode();
  void TurnOnMeshMode();
  void TurnOffMeshMode();
  bool MeshModeAvailable() const { return meshModeAvailable_ && currentState != MeshModeState::cooldown; }
  void RedrawLines();

  float cooldownTime() const { return cooldownTime_; }
  float dischargeTime() const { return dischargeTime_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Required<SoundManager> sound_;
  host::PostProcessVolume* Volume();
  void SetLinesShown(bool shown);
  void SetRingFill(float fill);
  void SetEnemyColours(bool on);

  host::Ref<host::PostProcessVolume> ppVolume_;
  float cooldownTime_ = 1.0f;
  float dischargeTime_ = 1.0f;
  bool meshModeAvailable_ = false;
  bool started_ = false;
  float cooldownTimeout_ = 0.0f;
  float dischargeTimeout_ = 0.0f;
};

}  // namespace vexa
