// The battle interface of the Level scene: the weapon selector, the barrier's health bar, the energy
// bar with its battery button, the four ability buttons with the grenade count, the running totals,
// the perk slots of the stage and the entry to the pause menu. The battle tells it what changed and
// it redraws; set-up runs once and shows every ability button in the state its cooldown gives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/level/ability.h"
#include "battle/level/weapon_class.h"
#include "host/hook_handle.h"
#include "host/ref.h"
#include "host/singleton.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class AbilityButtonControl;
class DialogPanel;
class ReloadButtonController;
enum class ReloadResult : int32_t;

class HUDManager : public host::Singleton<HUDManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.HUDManager";
  // Starts after the universe (-50), which sets the stage up and then asks for Init.
  static constexpr int kExecutionOrder = -45;
  static constexpr std::string_view kDisplayHudFlag = "displayHUD";

  host::Ref<host::GameObject> hudPanel;
  host::Ref<host::GameObject> pauseMenuPanel;
  host::Ref<host::GameObject> gunButton;
  host::Ref<host::GameObject> rifleButton;
  host::Ref<host::GameObject> rocketButton;
  host::Ref<host::Image> currentWeaponPanel;
  host::Ref<host::Button> currentWeaponButton;
  host::Ref<host::Image> currentWeaponImage;
  std::string gunImg, gunPressedImage, rifleImg, riflePressedImage, rocketImg, rocketPressedImage;
  std::string normalFrame, selectedFrame;
  host::Ref<host::GameObject> weaponSelectionButtonsPanel;
  host::Ref<host::GameObject> reloadPanel;
  host::Ref<host::Image> fenceHPBar;
  host::Ref<host::Text> fenceText;
  host::Ref<host::Image> energyBar;
  host::Ref<host::Image> energyFillBar;
  host::Ref<host::Text> energyText;
  host::Ref<host::Button> batteryButton;
  host::Ref<host::Text> expText;
  host::Ref<host::Text> coinsText;
  host::Ref<host::Text> batteriesText;
  host::Ref<host::Button> ramButton;
  host::Ref<host::Button> empFieldButton;
  host::Ref<host::Button> airSupportButton;
  host::Ref<host::Button> grenadeButton;
  host::Ref<host::Text> grenadeStockText;
  std::vector<host::Ref<host::Image>> perks;
  std::string selectedPerk;
  host::Ref<DialogPanel> dialogPanel;
  host::Ref<host::GameObject> generator;
  // The pause button of the interface (opens the pause menu).
  host::Ref<host::Button> pauseButton;

  // Listens to the battle from creation on: the universe starts first and raises the stage's first
  // events from its start.
  void Awake() override;
  void Start() override;
  // The device's back key: opens the pause menu while the battle plays, and in the pause menu goes
  // back one step (the quit question, then the menu itself), as a phone player expects.
  void Update() override;

  void Init();
  void ShowHUD();
  void HideHUD();
  void GameOver();
  void OpenPausePanel();
  void ChangeFenceHP(float fill);
  void UpdateEnergy();
  void UpdateAbilitiesButton();
  void UpdateGrenadeCount();
  void UpdateResources();
  bool AbilityAvailable(Ability ability) const;
  void DisplayInfoText(const std::string& text, float fadeInTime, float displayTime, float fadeOutTime);

  void UpdateReloadButton(int current, int max, int stockAmmo);
  void SetReloadHotZone(float min, float max);
  void ActivateReloadingMode(float duration);
  void ReloadComplete(ReloadResult result);
  void StopReload();
  void DisplayHotReloadMessage(float duration);
  void HideHotReloadMessage();

  void ToggleWeaponButton();
  void SelectGun(WeaponClass weapon);
  void BatteryButtonTapped();
  void UpdateBatteryButton(bool state);

  // "0", groups of three digits with a space, and 999 999+ above 999999.
  static std::string GetFormattingString(uint64_t value);
  // A real number in its shortest form ("100", "62.5").
  static std::string ShortestReal(float value);

  bool isInit() const { return isInit_; }
  bool isShown() const;
  bool weaponPanelOpen() const;

 private:
  void EnableAbilityButton(host::Button* button, bool state, bool noEnergy);
  static AbilityButtonControl* ControlOf(const host::Button* button);
  void ShowChoice(host::GameObject* choice, WeaponClass weapon);
  ReloadButtonController* Reload() const;
  const std::string& WeaponPicture(WeaponClass weapon, bool pressed) const;

  int currentStage_ = 1;
  bool isInit_ = false;
  std::vector<host::HookHandle> subscriptions_;
};

}  // namespace vexa
