// The reload control of the battle interface: a button that doubles as a progress bar. Idle it shows
// the clip and the stock and starts a reload when tapped; while reloading its fill grows over the
// reload time and a tap inside the hot zone finishes the reload hot, a tap outside fails it, and a
// full bar completes it by itself. Outcomes go to the hero. The fill, the bar behind it and the hot
// zone keep the colours the scene gave them (a flash returns to them), so the fill's edge can be
// seen reaching the zone.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"
#include "host/required.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace vexa::host

namespace vexa {

class LevelPlayManager;
class PlayerController;

class ReloadTextFXController;

enum class ReloadText : int32_t { reloading = 0, taptoreload = 1, failedreload = 2, lowammo = 3 };

class ReloadButtonController : public host::Behaviour {
 public:
  host::Ref<ReloadTextFXController> topReloadText;
  host::Ref<ReloadTextFXController> reloadText;
  host::Ref<host::Text> remainingBullets;
  host::Ref<host::Text> currentBullets;
  host::Ref<host::Image> glow1;
  host::Ref<host::Image> glow2;
  host::Ref<host::Image> fillImage;
  host::Ref<host::Image> bgImage;
  host::Ref<host::Image> hotZone;
  bool isReloading = false;

  // The reload button of the running scene, if it has one.
  static ReloadButtonController* Current();

  void Start() override;
  void Update() override;

  void Init();
  void SetReloadHotZone(float min, float max);
  void UpdateReloadButton(int current, int max, int stockAmmo);
  void ActivateReloadingMode(float duration);
  void ReloadButtonTap();
  void ReloadComplete();
  void StopReload();
  void DisplayHotReloadTextMessage(float duration);
  void HideHotReloadTextMessage();
  void ChangeReloadBottomLabelText(ReloadText text);

  float minHotZone() const { return minHotZone_; }
  float maxHotZone() const { return maxHotZone_; }
  float reloadSpeed() const { return reloadSpeed_; }
  host::Button* button() const;

  static std::string_view TextOf(ReloadText text);

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<PlayerController> hero_;
  void FlashColors(host::Color fill, host::Color background);

  float minHotZone_ = 0.0f;
  float maxHotZone_ = 0.0f;
  float reloadSpeed_ = 0.0f;
  bool isInit_ = false;
  float dt_ = 0.0f;
  float fadeTime_ = 0.5f;
  bool fadeIn_ = true;
  host::Color fillColor_ = host::Color::white();
  host::Color bgColor_ = host::Color::white();
  host::Color hotZoneColor_ = host::Color::white();
};

}  // namespace vexa
