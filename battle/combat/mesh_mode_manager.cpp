/*
 * Runs the mesh mode cycle of charging, ready and active on unscaled time, and only while the
 * level is playing. InitMeshMode enters it at charging; when the charge is full Update enables the
 * button, whose click calls TurnOnMeshMode. Once the discharge time has run out, Update calls
 * TurnOffMeshMode, which begins charging again. Switching on and off also fades the camera's
 * post-processing and toggles the enemies' colours and the lines between them.
 */
#include "battle/combat/mesh_mode_manager.h"

#include <algorithm>

#include "audio/menu_sound_controller.h"
#include "audio/mesh_glasses_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/object_scaler_controller.h"
#include "host/button.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/line_renderer.h"
#include "host/post_process_volume.h"
#include "profile/profile_manager.h"

namespace vexa {

// Keeps the main camera's volume once found and looks again whenever the reference is empty. It
// can return null, so each caller goes on without the screen effect in that case.
host::PostProcessVolume* MeshModeManager::Volume() {
  if (!ppVolume_) {
    if (host::Camera* camera = host::Camera::main()) ppVolume_ = camera->gameObject().GetComponent<host::PostProcessVolume>();
  }
  return ppVolume_.get();
}

void MeshModeManager::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  sound_.Resolve(*this);
  if (host::PostProcessVolume* volume = Volume()) volume->SetEnabled(false);
  SetLinesShown(false);
  const MeshGlassesGameData& glasses = GameData::Instance().gameObjects().MeshGlasses();
  const float capacity = glasses.ChargeCapacity();
  // Time is capacity over speed: a capacity of 100 discharging at 20 per second lasts 5 s. A speed
  // of zero gives a time of zero instead of a division by zero, and that phase then ends on its
  // first update.
  dischargeTime_ = glasses.DischargeSpeed() > 0.0f ? capacity / glasses.DischargeSpeed() : 0.0f;
  cooldownTime_ = glasses.ChargeSpeed() > 0.0f ? capacity / glasses.ChargeSpeed() : 0.0f;
  if (ProfileManager::GodModeOn()) {
    // God mode replaces the recharge with a fixed 2 s and doubles the discharge, so 5 s become 10
    // s.
    cooldownTime_ = 2.0f;
    dischargeTime_ *= 2.0f;
  }
  started_ = true;
  // The interface may have asked before this manager started: the stage still begins recharging.
  if (!meshModeAvailable_) InitMeshMode();
}

void MeshModeManager::SetLinesShown(bool shown) {
  for (const auto& line : lines) {
    if (line) line->gameObject().SetActive(shown);
  }
}

void MeshModeManager::SetRingFill(float fill) {
  if (host::Image* ring = meshModeBorder.get()) ring->SetFillAmount(fill);
}

void MeshModeManager::InitMeshMode() {
  const int stage = universe_->currentStage;
  if (stage < GameData::Instance().gameObjects().MeshGlasses().availableFromStage) {
    if (meshButton) meshButton->gameObject().SetActive(false);
    meshModeAvailable_ = false;
    return;
  }
  meshModeAvailable_ = true;
  if (host::Button* button = meshButton.get()) {
    button->gameObject().SetActive(true);
    // Old listeners go first, so a repeated call does not leave several handlers on one click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, [this] { TurnOnMeshMode(); });
    button->SetInteractable(false);
  }
  SetRingFill(0.0f);
  cooldownTimeout_ = 0.0f;
  currentState = MeshModeState::cooldown;
}

void MeshModeManager::Update() {
  if (!meshModeAvailable_) return;
  // Both timers stand still in any other level state, so a pause uses up neither charge nor
  // discharge.
  if (flow_->currentState != LevelPlayState::playing) return;
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  // The off state has no branch here: it waits for the button.
  if (currentState == MeshModeState::cooldown) {
    cooldownTimeout_ += dt;
    if (cooldownTimeout_ >= cooldownTime_) {
      cooldownTimeout_ = 0.0f;
      currentState = MeshModeState::off;
      if (host::Button* button = meshButton.get()) {
        button->SetInteractable(true);
        if (auto* pulse = button->gameObject().GetComponent<ObjectScalerController>()) pulse->ForceScaleFX(0.1f, 0.2f, 1.08f, 1.1f);
      }
      sound_->menuSoundController().AbilityAvailable();
      SetRingFill(1.0f);
    } else {
      // The ring fills with the elapsed share: 2 s of an 8 s recharge show 0.25.
      SetRingFill(cooldownTime_ > 0.0f ? cooldownTimeout_ / cooldownTime_ : 1.0f);
    }
  } else if (currentState == MeshModeState::on) {
    universe_->statsMeshNetworkPowerOnTime += dt;
    dischargeTimeout_ += dt;
    // Stays at zero in the frame the mode runs out, so the dialogue check below still has a valid
    // value.
    float fill = 0.0f;
    if (dischargeTimeout_ >= dischargeTime_) {
      dischargeTimeout_ = 0.0f;
      TurnOffMeshMode();
      SetRingFill(0.0f);
    } else {
      fill = dischargeTime_ > 0.0f ? 1.0f - dischargeTimeout_ / dischargeTime_ : 0.0f;
      SetRingFill(fill);
    }
    ProfileManager& profiles = ProfileManager::Instance();
    // With a 5 s discharge the dialogue comes after about 1.5 s, when the ring is down to 0.7. The
    // flag is saved at once, so the profile sees it a single time.
    if (!profiles.Profile().meshModeDialogueIsShown && fill <= 0.7f) {
      RaiseBattleEvent(DialogueBegan{"meshModeDamage"});
      profiles.Profile().meshModeDialogueIsShown = true;
      profiles.SaveProfile();
    }
    // A line holds fixed points, so they are set anew each frame to follow the moving enemies.
    RedrawLines();
  }
}

void MeshModeManager::SetEnemyColours(bool on) {
  for (const auto& ref : universe_->enemiesObject) {
    // The list can hold references to enemies that are gone.
    if (!ref) continue;
    if (auto* enemy = ref->GetComponent<EnemyController>()) {
      if (on) {
        enemy->TurnOnColor();
      } else {
        enemy->TurnOffColor();
      }
      if (enemy->indicator) enemy->indicator->SetActive(on);
    }
  }
}

void MeshModeManager::TurnOnMeshMode() {
  // Only a finished charge can be spent: a call while charging or already active does nothing.
  if (currentState != MeshModeState::off) return;
  host::Engine& engine = host::Engine::Current();
  if (host::PostProcessVolume* volume = Volume()) {
    // The profile is created on first use, unless one was assigned, and then reused.
    if (!ppProfile) ppProfile = host::PostProcessProfile::Create("MeshMode");
    volume->SetProfile(ppProfile);
    volume->SetEnabled(true);
    host::PostProcessProfile* p = ppProfile.get();
    p->vignette.enabled = true;
    // The reused profile keeps its values from the last activation, so they are reset for the
    // fades to start from nothing.
    p->vignette.intensity = 0.0f;
    p->grain.enabled = true;
    p->grain.intensity = 0.0f;
    p->colorGrading.enabled = true;
    p->colorGrading.lift = {0.0f, 0.0f, 0.0f, 0.0f};
    host::TweenManager& tweens = engine.tweens();
    auto getLift = [p] { return p->colorGrading.lift.w; };
    auto setLift = [p](float v) { p->colorGrading.lift.w = v; };
    host::Sequence flash = tweens.CreateSequence();
    // The flash rises to 0.8 in 0.1 s and falls back to 0 in another 0.1 s, one tween after the
    // other, while the vignette and grain fades run beside it.
    flash.Append(tweens.To(getLift, setLift, 0.8f, 0.1f)).Append(tweens.To(getLift, setLift, 0.0f, 0.1f));
    // The tweens use a raw pointer into the profile, which this manager owns; the link ends them
    // together with the manager, before that pointer could dangle.
    flash.SetLink(*this);
    tweens.To([p] { return p->vignette.intensity; }, [p](float v) { p->vignette.intensity = v; }, 0.7f, 0.15f).SetLink(*this);
    tweens.To([p] { return p->grain.intensity; }, [p](float v) { p->grain.intensity = v; }, 0.7f, 0.15f).SetLink(*this);
  }
  if (host::Button* button = meshButton.get()) button->SetInteractable(false);
  if (SoundManager* sound = SoundManager::TryInstance()) sound->meshGlassesSoundController().TurnOn();
  currentState = MeshModeState::on;
  dischargeTimeout_ = 0.0f;
  SetEnemyColours(true);
  // A negative count would turn into a huge one in the unsigned cast, so it is raised to 0 first.
  // With 5 lines and 3 colours the first 3 are shown.
  const size_t shown = static_cast<size_t>(std::max(0, universe_->maxColors));
  for (size_t i = 0; i < lines.size() && i < shown; ++i) {
    if (lines[i]) lines[i]->gameObject().SetActive(true);
  }
  RedrawLines();
}

void MeshModeManager::TurnOffMeshMode() {
  host::PostProcessVolume* volume = Volume();
  // Fades out only while the volume still carries this mode's own profile, so that another profile
  // set in the meantime is left alone.
  if (volume != nullptr && ppProfile && volume->HasProfile(ppProfile)) {
    host::PostProcessProfile* p = ppProfile.get();
    host::TweenManager& tweens = host::Engine::Current().tweens();
    tweens.To([p] { return p->vignette.intensity; }, [p](float v) { p->vignette.intensity = v; }, 0.0f, 0.15f).SetLink(*this);
    tweens.To([p] { return p->grain.intensity; }, [p](float v) { p->grain.intensity = v; }, 0.0f, 0.15f).SetLink(*this);
    std::shared_ptr<host::PostProcessProfile> profile = ppProfile;
    host::Ref<host::PostProcessVolume> ref = volume;
    // The volume is switched off after the 0.15 s the fades take, as doing it now would cut them
    // short. The check is repeated because the volume may be gone or carry another profile by
    // then; the captured shared pointer keeps the profile alive until the call.
    tweens.DelayedCall(0.15f, [ref, profile] {
      if (!ref || !ref->HasProfile(profile)) return;
      ref->SetEnabled(false);
      profile->vignette.enabled = profile->grain.enabled = profile->colorGrading.enabled = false;
    }).SetLink(*this);
  }
  // The button stays disabled from TurnOnMeshMode until Update has completed the new charge.
  currentState = MeshModeState::cooldown;
  cooldownTimeout_ = 0.0f;
  if (SoundManager* sound = SoundManager::TryInstance()) sound->meshGlassesSoundController().TurnOff();
  SetEnemyColours(false);
  SetLinesShown(false);
}

// Group i of the universe's colours is drawn by line i, and whichever list is shorter sets the
// limit. The points follow the order of the group, so its members are joined as a chain.
void MeshModeManager::RedrawLines() {
  UniverseManager* universe = &*universe_;
  for (size_t i = 0; i < universe->colorsUnits.size() && i < lines.size(); ++i) {
    host::LineRenderer* line = lines[i].get();
    if (line == nullptr) continue;
    std::vector<host::Vec3> points;
    const auto& group = universe->colorsUnits[i].units;
    if (group.size() >= 2) {
      for (const auto& ref : group) {
        if (!ref) continue;
        const auto* enemy = ref->GetComponent<EnemyController>();
        // The line runs through the enemy's indicator, or through the object itself when it has
        // none.
        points.push_back(enemy && enemy->indicator ? enemy->indicator->transform().position() : ref->transform().position());
      }
    }
    // Lost references can leave fewer points than the group has members: a group of three with two
    // gone yields one. Setting an empty list then wipes the line drawn before.
    if (points.size() < 2) points.clear();
    line->SetPositions(std::move(points));
  }
}

}  // namespace vexa
