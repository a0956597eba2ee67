/*
 * Keeps the battle interface in step with the game: it sets up buttons and labels for the stage,
 * then refreshes them as battle events arrive. Awake subscribes to those events; Init does the
 * set-up once, from Start or from StageStarted, whichever first finds the universe and the game
 * data ready. Most refreshes read the current values from UniverseManager and the profile instead
 * of keeping copies. Energy is the central one, since UpdateEnergy also drives the battery button,
 * the generator's colour and the ability buttons. Reload calls are passed on to the reload
 * button's controller.
 */
#include "hud/hud_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "audio/menu_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/combat/ability_button_control.h"
#include "battle/combat/generator_controller.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/reload_result.h"
#include "battle/combat/weapon_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/animator.h"
#include "host/button.h"
#include "host/canvas_group.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/input.h"
#include "host/text.h"
#include "hud/dialog_panel.h"
#include "hud/info_text_controller.h"
#include "hud/pause_menu_manager.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {

MenuSoundController* MenuSounds() {
  SoundManager* sound = SoundManager::TryInstance();
  return sound ? &sound->menuSoundController() : nullptr;
}

void SetShown(host::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class T>
void SetShown(const host::Ref<T>& widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}

void SetText(const host::Ref<host::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Cuts toward zero, so 99.9 shows as 99. Infinity and NaN are caught first because converting them
// to an integer is undefined.
std::string Truncated(float value) {
  if (!std::isfinite(value)) return "0";
  return std::to_string(static_cast<long long>(value));
}

}  // namespace

std::string HUDManager::GetFormattingString(uint64_t value) {
  if (value == 0) return "0";
  // Amounts above six digits are capped and marked: 1234567 becomes 999 999+, while 999999 itself
  // has no plus.
  const bool over = value > 999999;
  const std::string digits = std::to_string(over ? uint64_t{999999} : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A space goes in wherever a multiple of three digits remains: for 12345 that is at i = 2,
    // with three left, giving 12 345.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  if (over) out += '+';
  return out;
}

std::string HUDManager::ShortestReal(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 100 stays 100 and 37.5 stays 37.5, with no trailing zeros.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void HUDManager::Awake() {
  host::EventHub& events = host::Events();
  auto& subs = subscriptions_;
  // Start calls Init as well. Either may come first, and the isInit_ flag makes the second
  // successful call do nothing.
  subs.push_back(events.Subscribe<StageStarted>([this](StageStarted&) { Init(); }));
  subs.push_back(events.Subscribe<OpeningFinished>([this](OpeningFinished&) { ShowHUD(); }));
  subs.push_back(events.Subscribe<BarrierHealthChanged>([this](BarrierHealthChanged& e) { ChangeFenceHP(e.fill); }));
  subs.push_back(events.Subscribe<EnergyChanged>([this](EnergyChanged&) { UpdateEnergy(); }));
  subs.push_back(events.Subscribe<GrenadeCountChanged>([this](GrenadeCountChanged&) { UpdateGrenadeCount(); }));
  subs.push_back(events.Subscribe<AbilitiesChanged>([this](AbilitiesChanged&) { UpdateAbilitiesButton(); }));
  subs.push_back(events.Subscribe<ResourcesChanged>([this](ResourcesChanged&) { UpdateResources(); }));
  subs.push_back(events.Subscribe<StageEnded>([this](StageEnded&) { GameOver(); }));
  subs.push_back(events.Subscribe<BattleInterrupted>([this](BattleInterrupted&) { OpenPausePanel(); }));
  // The dialogue panel is the interface's, inactive until a dialogue shows: the HUD speaks for it.
  subs.push_back(events.Subscribe<DialogueBegan>([this](DialogueBegan& e) {
    if (dialogPanel) dialogPanel->PlayDialog(e.id);
  }));
  subs.push_back(events.Subscribe<DialogueShownAsked>([this](DialogueShownAsked& e) {
    // Questions are answered by writing into the event, so the asker reads the result from it. No
    // panel counts as no dialogue shown.
    e.shown = dialogPanel && dialogPanel->IsShown();
  }));
  subs.push_back(events.Subscribe<AbilityUsableAsked>([this](AbilityUsableAsked& e) {
    e.usable = AbilityAvailable(e.ability);
  }));
}

void HUDManager::Start() { Init(); }

void HUDManager::Update() {
  if (!host::Engine::Current().input().GetBackKeyDown()) return;
  // An open pause menu gets the back key to itself; falling through as well would handle one press
  // twice.
  if (pauseMenuPanel && pauseMenuPanel->activeSelf()) {
    if (auto* pause = pauseMenuPanel->GetComponent<PauseMenuManager>()) pause->BackKeyPressed();
    return;
  }
  OpenPausePanel();
}

bool HUDManager::isShown() const {
  if (!hudPanel || !hudPanel->activeInHierarchy()) return false;
  auto* animator = hudPanel->GetComponent<host::Animator>();
  // HideHUD leaves the object active and only clears the animator's flag, so being active is not
  // proof of being visible. Without an animator it is all there is to go by.
  return animator == nullptr || animator->GetBool(kDisplayHudFlag);
}

bool HUDManager::weaponPanelOpen() const {
  return weaponSelectionButtonsPanel && weaponSelectionButtonsPanel->activeSelf();
}

void HUDManager::Init() {
  if (isInit_) return;
  UniverseManager* universe = UniverseManager::TryInstance();
  // Returns before isInit_ is set, so an attempt made too early does not block the later one.
  if (universe == nullptr || !GameData::Instance().isLoaded()) return;
  isInit_ = true;
  const GameObjectsData& objects = GameData::Instance().gameObjects();
  currentStage_ = universe->currentStage;
  SetShown(pauseMenuPanel.get(), false);

  // Weapons: the gun always, the rifle and the rocket launcher from their stages.
  SetShown(weaponSelectionButtonsPanel.get(), false);
  // All choices are hidden first and then opened by stage, so whatever the scene had visible does
  // not matter.
  SetShown(gunButton.get(), false);
  SetShown(rifleButton.get(), false);
  SetShown(rocketButton.get(), false);
  ShowChoice(gunButton.get(), WeaponClass::gun);
  if (currentStage_ >= objects.Rifle().availableFromStage) ShowChoice(rifleButton.get(), WeaponClass::rifle);
  if (currentStage_ >= objects.RocketLauncher().availableFromStage) {
    ShowChoice(rocketButton.get(), WeaponClass::rocket);
  }
  if (currentWeaponButton) {
    currentWeaponButton->onClick.RemoveAllListeners();
    currentWeaponButton->onClick.AddListener(*this, [this] { ToggleWeaponButton(); });
  }
  if (currentWeaponImage) currentWeaponImage->SetSprite(WeaponPicture(WeaponClass::gun, false));
  if (currentWeaponPanel) currentWeaponPanel->SetSprite(normalFrame);

  // Abilities: each from its stage; a button that starts cooling down stays unpressable until its
  // display reports the end (the cooldown display may start before or after this set-up).
  for (const auto* button : {&ramButton, &empFieldButton, &airSupportButton, &grenadeButton}) SetShown(*button, false);
  auto showAbility = [this](host::Button* button, int fromStage) {
    // A button whose stage has not come stays hidden from the loop above; a stage equal to
    // fromStage already opens it.
    if (button == nullptr || currentStage_ < fromStage) return;
    button->gameObject().SetActive(true);
    AbilityButtonControl* control = ControlOf(button);
    // Energy is not considered yet: the no-energy mark is cleared here and set, where needed, by
    // the UpdateEnergy calls further down.
    EnableAbilityButton(button, control == nullptr || !control->IsCoolingDown(), false);
  };
  showAbility(ramButton.get(), objects.BatteringRam().availableFromStage);
  showAbility(empFieldButton.get(), objects.EMPField().availableFromStage);
  showAbility(airSupportButton.get(), objects.AirSupport().availableFromStage);
  const bool emp = universe->grenadeType == GrenadeType::EMPGrenade;
  // The two grenade kinds open at their own stages but share one button, so the kind carried
  // decides which stage counts.
  const int grenadeFrom = emp ? objects.EMPGrenades().availableFromStage : objects.ExplosionGrenades().availableFromStage;
  if (grenadeButton && currentStage_ >= grenadeFrom) grenadeButton->gameObject().SetActive(true);
  UpdateGrenadeCount();

  // Energy.
  if (energyFillBar) energyFillBar->SetFillAmount(0.0f);
  host::GameObject* energyParent = nullptr;
  // The bar is shown and hidden through its parent, so that whatever else sits under that parent
  // goes with it.
  if (energyBar && energyBar->transform().parent()) energyParent = &energyBar->transform().parent()->gameObject();
  SetShown(energyParent, false);
  if (currentStage_ >= objects.Generator().availableFromStage) {
    SetShown(energyParent, true);
    UpdateEnergy();
  }
  if (batteryButton) {
    batteryButton->onClick.RemoveAllListeners();
    batteryButton->onClick.AddListener(*this, [this] { BatteryButtonTapped(); });
    // Unpressable until UpdateEnergy finds room in the pool. Before the generator's stage
    // UpdateEnergy is not called from here, so the button stays off after this set-up.
    batteryButton->SetInteractable(false);
    if (currentStage_ < objects.Batteries().availableFromStage) batteryButton->gameObject().SetActive(false);
  }

  if (MeshModeManager* mesh = MeshModeManager::TryInstance()) mesh->InitMeshMode();
  UpdateBatteryButton(false);
  if (UniverseManager::TryInstance() != nullptr) {
    // The energy state of the battery button follows the pool once the generator runs.
    if (currentStage_ >= objects.Generator().availableFromStage) UpdateEnergy();
  }

  SetText(fenceText, ShortestReal(universe->fenceHP) + "/" + ShortestReal(universe->maxFenceHP));
  const Profile& profile = ProfileManager::Instance().Profile();
  // These are the profile's amounts alone; UpdateResources later adds what the stage has earned.
  SetText(coinsText, GetFormattingString(profile.playerTokens));
  SetText(expText, GetFormattingString(profile.playerExperience));
  SetText(batteriesText, GetFormattingString(profile.playerBatteries));

  // Perk slots: the picked perks of this stage in order; none at all when no perk is open yet.
  // An empty slot would read as a broken control on the battle screen, so only picked perks show.
  const PerksData& perkData = GameData::Instance().perks();
  for (const auto& slot : perks) SetShown(slot, false);
  const std::vector<ProfilePerkKeys>& selected = PlayerManager::Instance().selectedPerks;
  // Bounded by both lists: two picked perks fill the first two slots, and picks beyond the last
  // slot are not shown.
  for (size_t i = 0; i < selected.size() && i < perks.size(); ++i) {
    host::Image* slot = perks[i].get();
    if (slot == nullptr) continue;
    slot->gameObject().SetActive(true);
    slot->SetSprite(selectedPerk);
    if (slot->transform().childCount() == 0) continue;
    host::GameObject& icon = slot->transform().GetChild(0)->gameObject();
    icon.SetActive(true);
    const BasePerkGameData* perk = perkData.GetPerkByKey(selected[i]);
    // A key that finds no perk data leaves the icon with the picture it already had.
    if (auto* image = icon.GetComponent<host::Image>(); image && perk) image->SetSprite(perk->spritePath());
  }

  if (ReloadButtonController* reload = Reload()) reload->Init();
}

void HUDManager::ShowChoice(host::GameObject* choice, WeaponClass weapon) {
  if (choice == nullptr) return;
  choice->SetActive(true);
  if (choice->transform().childCount() == 0) return;
  // The pressable button is the first child of the choice, not the choice itself. Its old
  // listeners go first, so one press selects once; the weapon is captured by value because the
  // listener outlives this call.
  if (auto* button = choice->transform().GetChild(0)->gameObject().GetComponent<host::Button>()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, [this, weapon] { SelectGun(weapon); });
  }
}

// Looked up on every call instead of being stored. A controller inside the reload panel is
// preferred, and the current one is the fallback, which may be null; callers test for that.
ReloadButtonController* HUDManager::Reload() const {
  if (reloadPanel) {
    if (auto* reload = reloadPanel->GetComponentInChildren<ReloadButtonController>(true)) return reload;
  }
  return ReloadButtonController::Current();
}

AbilityButtonControl* HUDManager::ControlOf(const host::Button* button) {
  return button ? button->gameObject().GetComponent<AbilityButtonControl>() : nullptr;
}

// Sets the animator flag and the canvas group together, so the HUD appears with either one
// present. The group's interactable state is not touched, so after GameOver has switched it off it
// remains off.
void HUDManager::ShowHUD() {
  if (!hudPanel) return;
  hudPanel->SetActive(true);
  if (auto* animator = hudPanel->GetComponent<host::Animator>()) animator->SetBool(kDisplayHudFlag, true);
  if (auto* group = hudPanel->GetComponent<host::CanvasGroup>()) {
    group->SetAlpha(1.0f);
    group->SetBlocksRaycasts(true);
  }
}

// The object stays active, and only the flag, the opacity and the raycasts change; with raycasts
// off, the invisible buttons do not catch touches.
void HUDManager::HideHUD() {
  if (!hudPanel) return;
  if (auto* animator = hudPanel->GetComponent<host::Animator>()) animator->SetBool(kDisplayHudFlag, false);
  if (auto* group = hudPanel->GetComponent<host::CanvasGroup>()) {
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
  }
}

void HUDManager::GameOver() {
  if (hudPanel) {
    // Done apart from HideHUD, whose effect a later ShowHUD reverses; this one ShowHUD leaves in
    // place.
    if (auto* group = hudPanel->GetComponent<host::CanvasGroup>()) group->SetInteractable(false);
  }
  SetShown(pauseMenuPanel.get(), false);
  HideHUD();
}

void HUDManager::OpenPausePanel() {
  // Only a running battle pauses: not the opening, a dialogue, a tutorial or a finished stage.
  LevelPlayManager* flow = LevelPlayManager::TryInstance();
  UniverseManager* universe = UniverseManager::TryInstance();
  if (flow == nullptr || universe == nullptr || flow->currentState != LevelPlayState::playing) return;
  // A second request while the menu is open must not click and pause again.
  if (pauseMenuPanel && pauseMenuPanel->activeSelf()) return;
  if (MenuSoundController* sounds = MenuSounds()) sounds->ButtonClick();
  universe->Pause();
  SetShown(pauseMenuPanel.get(), true);
  if (pauseMenuPanel) {
    // The menu is made active first, and then its toggles are set for this opening.
    if (auto* pause = pauseMenuPanel->GetComponent<PauseMenuManager>()) pause->SetToggles();
  }
}

void HUDManager::ChangeFenceHP(float fill) {
  if (fenceHPBar) fenceHPBar->SetFillAmount(fill);
  if (UniverseManager* universe = UniverseManager::TryInstance()) {
    // The bar takes its fill from the event, but the numbers come from the universe; without a
    // universe the old text stays.
    SetText(fenceText, Truncated(universe->fenceHP) + "/" + Truncated(universe->maxFenceHP));
  }
}

void HUDManager::UpdateEnergy() {
  UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return;
  // A pool with no maximum counts as empty, which avoids dividing by zero. Otherwise 150 of 200
  // gives 0.75, and the clamp keeps an overfull pool at 1.
  const float e = universe->maxEnergy > 0.0f ? std::clamp(universe->energy / universe->maxEnergy, 0.0f, 1.0f) : 0.0f;
  // Comparing with the smallest positive float asks whether any room is left: e = 0.75 leaves 0.25
  // and enables the battery, e = 1 leaves 0 and disables it.
  UpdateBatteryButton(1.0f - e >= std::numeric_limits<float>::denorm_min());
  if (energyBar) energyBar->SetFillAmount(e);
  SetText(energyText, Truncated(universe->energy) + "/" + Truncated(universe->maxEnergy));
  if (universe->generator) {
    if (auto* generatorColor = universe->generator->GetComponent<GeneratorController>()) generatorColor->UpdateGeneratorColor(e);
  }
  // An ability that became affordable (or no longer is) shows it at once.
  UpdateAbilitiesButton();
}

void HUDManager::UpdateBatteryButton(bool state) {
  if (!batteryButton) return;
  batteryButton->SetInteractable(state);
  // Dimmed to 0.3 along with being disabled, so the button's look and its state change together.
  if (auto* image = batteryButton->gameObject().GetComponent<host::Image>()) image->SetAlpha(state ? 1.0f : 0.3f);
}

void HUDManager::BatteryButtonTapped() {
  UniverseManager* universe = UniverseManager::TryInstance();
  // AddEnergy reports whether a battery was spent. Only then does the battery sound play and the
  // energy display change; a refused tap gets the ordinary click.
  if (universe != nullptr && universe->AddEnergy()) {
    if (MenuSoundController* sounds = MenuSounds()) sounds->BatteryUse();
    UpdateEnergy();
  } else if (MenuSoundController* sounds = MenuSounds()) {
    sounds->ButtonClick();
  }
  UpdateAbilitiesButton();
}

void HUDManager::UpdateAbilitiesButton() {
  UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return;
  const GameObjectsData& objects = GameData::Instance().gameObjects();
  auto update = [&](host::Button* button, float consumption) {
    if (button == nullptr) return;
    // Having exactly the needed energy is enough. An affordable ability can still be off while it
    // cools down, and then it carries no energy mark; an ability that is too dear is off with the
    // mark, whatever its cooldown.
    if (universe->energy >= consumption) {
      AbilityButtonControl* control = ControlOf(button);
      EnableAbilityButton(button, control == nullptr || !control->IsCoolingDown(), false);
    } else {
      EnableAbilityButton(button, false, true);
    }
  };
  update(ramButton.get(), objects.BatteringRam().EnergyConsumption());
  update(empFieldButton.get(), objects.EMPField().EnergyConsumption());
  update(airSupportButton.get(), objects.AirSupport().EnergyConsumption());
}

void HUDManager::EnableAbilityButton(host::Button* button, bool state, bool noEnergy) {
  if (button == nullptr) return;
  button->SetInteractable(state);
  if (AbilityButtonControl* control = ControlOf(button)) {
    // Dragging follows the pressable state, so a disabled ability cannot be used by dragging it
    // either.
    control->SetDraggable(state);
    control->SetNoEnergy(noEnergy);
  }
}

void HUDManager::UpdateGrenadeCount() {
  if (UniverseManager* universe = UniverseManager::TryInstance()) SetText(grenadeStockText, std::to_string(universe->grenadeStock));
}

void HUDManager::UpdateResources() {
  UniverseManager* universe = UniverseManager::TryInstance();
  const Profile& profile = ProfileManager::Instance().Profile();
  const int64_t exp = universe ? universe->levelExperience : 0;
  const int64_t coins = universe ? universe->levelCoins : 0;
  auto sum = [](uint64_t base, int64_t add) {
    // Works on unsigned totals without wrapping: 100 with -30 gives 70, and 100 with -150 gives 0,
    // since no more than the base is taken away.
    return add >= 0 ? base + static_cast<uint64_t>(add) : base - std::min(base, static_cast<uint64_t>(-add));
  };
  SetText(expText, GetFormattingString(sum(profile.playerExperience, exp)));
  SetText(coinsText, GetFormattingString(sum(profile.playerTokens, coins)));
  // Batteries are shown from the profile alone, with no stage amount added.
  SetText(batteriesText, GetFormattingString(profile.playerBatteries));
}

bool HUDManager::AbilityAvailable(Ability ability) const {
  const host::Button* button = nullptr;
  switch (ability) {
    case Ability::ram: button = ramButton.get(); break;
    case Ability::empfield: button = empFieldButton.get(); break;
    case Ability::airsupport: button = airSupportButton.get(); break;
    case Ability::grenade: button = grenadeButton.get(); break;
    default: return false;
  }
  // The button's own state is the answer, so stage, energy and cooldown, already worked into it by
  // the updates above, are not checked again here. A button hidden through a parent counts as
  // unavailable.
  return button != nullptr && button->gameObject().activeInHierarchy() && button->enabled() && button->interactable();
}

void HUDManager::DisplayInfoText(const std::string& text, float fadeInTime, float displayTime, float fadeOutTime) {
  if (auto* info = gameObject().GetComponent<InfoTextController>()) info->DisplayText(text, fadeInTime, displayTime, fadeOutTime);
}

void HUDManager::UpdateReloadButton(int current, int max, int stockAmmo) {
  if (ReloadButtonController* reload = Reload()) reload->UpdateReloadButton(current, max, stockAmmo);
}
void HUDManager::SetReloadHotZone(float min, float max) {
  if (ReloadButtonController* reload = Reload()) reload->SetReloadHotZone(min, max);
}
void HUDManager::ActivateReloadingMode(float duration) {
  if (ReloadButtonController* reload = Reload()) reload->ActivateReloadingMode(duration);
}
void HUDManager::ReloadComplete(ReloadResult /*result*/) {
  // The reload bar shows every outcome the same way; the hero has already been told which it was.
  if (ReloadButtonController* reload = Reload()) reload->ReloadComplete();
}
void HUDManager::StopReload() {
  if (ReloadButtonController* reload = Reload()) reload->StopReload();
}
void HUDManager::DisplayHotReloadMessage(float duration) {
  if (ReloadButtonController* reload = Reload()) reload->DisplayHotReloadTextMessage(duration);
}
void HUDManager::HideHotReloadMessage() {
  if (ReloadButtonController* reload = Reload()) reload->HideHotReloadTextMessage();
}

const std::string& HUDManager::WeaponPicture(WeaponClass weapon, bool pressed) const {
  switch (weapon) {
    case WeaponClass::rifle: return pressed ? riflePressedImage : rifleImg;
    case WeaponClass::rocket: return pressed ? rocketPressedImage : rocketImg;
    // The gun is the default, so a weapon class without pictures of its own shows the gun's.
    default: return pressed ? gunPressedImage : gunImg;
  }
}

void HUDManager::ToggleWeaponButton() {
  if (MenuSoundController* sounds = MenuSounds()) sounds->WeaponPanelOpen();
  // Read before the panel is switched; the frame and the weapon picture below both use this new
  // state. With no hero or no weapon in hand, the gun is pictured.
  const bool open = !weaponPanelOpen();
  SetShown(weaponSelectionButtonsPanel.get(), open);
  if (currentWeaponPanel) currentWeaponPanel->SetSprite(open ? selectedFrame : normalFrame);
  PlayerController* hero = PlayerController::TryInstance();
  WeaponController* held = hero ? hero->currentWeapon.get() : nullptr;
  if (currentWeaponImage) currentWeaponImage->SetSprite(WeaponPicture(held ? held->weaponClass : WeaponClass::gun, open));
}

void HUDManager::SelectGun(WeaponClass weapon) {
  // The choices sit in the open panel, so toggling closes it. That also sets the picture of the
  // weapon still in hand, which is why the chosen weapon's picture must be set afterwards.
  ToggleWeaponButton();
  if (currentWeaponImage) currentWeaponImage->SetSprite(WeaponPicture(weapon, false));
  PlayerController* hero = PlayerController::TryInstance();
  WeaponController* held = hero ? hero->currentWeapon.get() : nullptr;
  // Choosing the weapon already held only closes the panel; the hero is not asked to switch to it
  // again.
  if (hero != nullptr && (held == nullptr || held->weaponClass != weapon)) hero->SwitchWeapon(weapon);
}

}  // namespace vexa
