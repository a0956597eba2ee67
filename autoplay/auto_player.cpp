#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/ability_button_control.h"
#include "battle/combat/item_drag_handler.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/ram_controller.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/enemies/enemy_object_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/enemy_class.h"
#include "config/enemy_type.h"
#include "host/box_collider.h"
#include "host/button.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "hud/dialog_panel.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {

// The first reload tap is only sent once the fill is this far into the hot zone, so that the frame
// between the decision and the click never carries it past the end.
constexpr float kHotZoneEntry = 0.3f;

host::Vec2 Centre(const host::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// A glance at the field every tenth of a second: a person does not recount the enemies every frame.
constexpr int kGlanceFrames = 6;
// Enemies this close to one another (in the ground's units) stand in one group.
constexpr float kGroupRadius = 3.0f;
// The stretch in front of the barrier where a crowd is at the barrier.
constexpr float kBarrierReach = 8.0f;
// A weapon, once taken, is kept this long (real seconds) before the selector is opened again.
constexpr float kWeaponHoldSeconds = 2.0f;
// A walker this many seconds from the barrier is a fast walker for the rifle.
constexpr float kFastWalkerSeconds = 5.0f;

bool StrongClass(EnemyClass c) {
  return c == EnemyClass::strongWalker || c == EnemyClass::strongShooter || c == EnemyClass::strongRifleShooter ||
         c == EnemyClass::strongRocketShooter;
}

bool Shown(const host::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

// The pressable child of a weapon choice in the selector's drop-down.
host::Button* ChoiceButton(const host::GameObject* choice) {
  if (choice == nullptr || !choice->activeSelf() || choice->transform().childCount() == 0) return nullptr;
  return choice->transform().GetChild(0)->gameObject().GetComponent<host::Button>();
}

// A weapon with nothing left to fire this stage.
bool OutOfAmmo(const WeaponController* weapon) {
  return weapon != nullptr && weapon->bulletsInClip == 0 && weapon->remainingAmmoStock == 0;
}

}  // namespace

AutoPlayer::AutoPlayer(host::Engine& engine, AutoPlayerOptions options)
    : engine_(engine),
      options_(options),
      rng_(options.seed),
      aimRng_(options.seed, 0x9e3779b97f4a7c15ULL),
      choiceRng_(options.seed, 0xd1b54a32d192ed03ULL) {
  hook_ = engine_.Hook(host::FrameStage::Draw, [this] { Act(); }, {.name = "autoplay"});
}

void AutoPlayer::Press(host::Vec2 at) {
  engine_.input().Press(at, 0);
}

void AutoPlayer::Release() {
  engine_.input().Release(0);
  finger_ = Finger::up;
}

std::optional<host::Vec2> AutoPlayer::OnScreen(host::Vec3 world) const {
  host::Camera* camera = host::Camera::main();
  if (camera == nullptr) return std::nullopt;
  const host::Vec3 p = camera->WorldToScreenPoint(world);
  if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(camera->pixelWidth()) ||
      p.y >= static_cast<float>(camera->pixelHeight())) {
    return std::nullopt;
  }
  return host::Vec2{p.x, p.y};
}

std::optional<host::Vec3> AutoPlayer::TargetPoint() const {
  const std::optional<Target> target = FindTarget();
  if (!target) return std::nullopt;
  return target->point;
}

// The enemy nearest the barrier (the largest x: they walk towards it), at the middle of its body.
std::optional<AutoPlayer::Target> AutoPlayer::FindTarget() const {
  const UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return std::nullopt;
  const host::BoxCollider* best = nullptr;
  const host::Ref<host::GameObject>* bestRef = nullptr;
  float bestX = -std::numeric_limits<float>::infinity();
  auto consider = [&](const std::vector<host::Ref<host::GameObject>>& list) {
    for (const auto& ref : list) {
      const host::GameObject* object = ref.get();
      if (object == nullptr || !object->activeInHierarchy()) continue;
      const auto* collider = object->GetComponent<host::BoxCollider>();
      if (collider == nullptr || !collider->enabled()) continue;
      const float x = object->transform().position().x;
      if (x > bestX && OnScreen(collider->worldCenter())) {
        bestX = x;
        best = collider;
        bestRef = &ref;
      }
    }
  };
  consider(universe->enemiesObject);
  consider(universe->bossObjects);
  if (best == nullptr) return std::nullopt;
  const auto* enemy = best->gameObject().GetComponent<EnemyObjectController>();
  return Target{*bestRef, enemy != nullptr ? enemy->life() : 0, best->worldCenter()};
}

// A normal draw per axis (Box-Muller on the seeded generator), scaled from a 1280-pixel-high screen.
host::Vec2 AutoPlayer::AimOffset() {
  if (!(options_.aimSpread > 0.0f)) return {0.0f, 0.0f};
  const host::Camera* camera = host::Camera::main();
  const float scale = camera != nullptr ? static_cast<float>(camera->pixelHeight()) / 1280.0f : 1.0f;
  const float u1 = std::max(aimRng_.value(), 1.0e-7f);
  const float u2 = aimRng_.value();
  const float r = std::sqrt(-2.0f * std::log(u1)) * options_.aimSpread * scale;
  constexpr float kTwoPi = 6.28318530718f;
  return {r * std::cos(kTwoPi * u2), r * std::sin(kTwoPi * u2)};
}

bool AutoPlayer::AimAt(const Target& target, host::Vec2& at) {
  const double now = engine_.time().unscaledTime();
  if (target.object.get() != aimedAt_.get() || target.life != aimedLife_) {
    aimedAt_ = target.object;
    aimedLife_ = target.life;
    targetSeenAt_ = now;
  }
  const std::optional<host::Vec2> exact = OnScreen(target.point);
  if (!exact) return false;
  if (now - targetSeenAt_ < options_.reaction) return false;
  at = *exact;
  return true;
}

bool AutoPlayer::ActOnPanels() {
  // A tutorial panel is read for a moment and tapped away; a dialogue is skipped with its button.
  host::Button* panel = nullptr;
  if (const GameTutotialManager* tutorials = GameTutotialManager::TryInstance(); tutorials && tutorials->tutorialActive) {
    panel = tutorials->activePanel();
  }
  if (panel == nullptr) {
    if (const HUDManager* hud = HUDManager::TryInstance(); hud != nullptr && hud->dialogPanel && hud->dialogPanel->IsShown()) {
      panel = hud->dialogPanel->skipButton.get();
    }
  }
  if (panel == nullptr || !panel->gameObject().activeInHierarchy()) {
    panelFrames_ = 0;
    return false;
  }
  panelFrames_ += 1;
  if (panelFrames_ % 60 == 0) {
    Press(Centre(panel->screenRect()));
    finger_ = Finger::tapping;
  }
  return true;
}

void AutoPlayer::Act() {
  const LevelPlayManager* flow = LevelPlayManager::TryInstance();
  if (finger_ == Finger::tapping) {
    Release();
    return;
  }
  if (flow == nullptr || flow->currentState != LevelPlayState::playing) {
    if (finger_ != Finger::up) {
      Release();
      return;
    }
    ActOnPanels();
    return;
  }
  if (finger_ == Finger::dragging) {
    dragStep_ += 1;
    constexpr int kSteps = 12;
    if (dragStep_ <= kSteps) {
      const float t = static_cast<float>(dragStep_) / kSteps;
      engine_.input().MoveTo({dragFrom_.x + (dragTo_.x - dragFrom_.x) * t, dragFrom_.y + (dragTo_.y - dragFrom_.y) * t}, 0);
    } else {
      Release();
    }
    return;
  }
  if (cooldownFrames_ > 0) cooldownFrames_ -= 1;
  if (ActOnReloadBar()) return;
  if (options_.arsenal == AutoArsenal::whole) {
    if (lookFrames_-- <= 0) {
      Glance();
      lookFrames_ = kGlanceFrames;
    }
    if (ActOnWeaponSelector()) return;
    if (ActOnMeshMode()) return;
    if (ActOnBattery()) return;
    if (ActOnAbilitiesByRule()) return;
  } else if (ActOnAbilities()) {
    return;
  }
  Aim();
}

bool AutoPlayer::ActOnReloadBar() {
  ReloadButtonController* bar = ReloadButtonController::Current();
  if (bar == nullptr || !bar->gameObject().activeInHierarchy()) return false;
  const host::Image* fill = bar->fillImage.get();
  const host::Image* zone = bar->hotZone.get();
  auto* rect = bar->gameObject().GetComponent<host::RectTransform>();
  if (!bar->isReloading || fill == nullptr || zone == nullptr || rect == nullptr) {
    reloadSeen_ = false;
    // Between waves a half-empty clip is topped up by a tap on the bar.
    const PlayerController* hero = PlayerController::TryInstance();
    const WeaponController* weapon = hero ? hero->currentWeapon.get() : nullptr;
    const host::Button* button = bar->button();
    if (weapon != nullptr && button != nullptr && button->IsInteractable() && weapon->bulletsInClip >= 0 &&
        weapon->bulletsInClip * 2 < weapon->maxClipSize && !TargetPoint() && cooldownFrames_ == 0) {
      if (finger_ == Finger::holding) Release();
      Press(Centre(rect->screenRect()));
      finger_ = Finger::tapping;
      reloadTaps_ += 1;
      cooldownFrames_ = 30;
      return true;
    }
    return false;
  }
  // A finger held on the field comes off while the bar runs: the bar needs a fresh tap.
  if (finger_ == Finger::holding) {
    Release();
    return true;
  }
  const host::Rect barRect = rect->screenRect();
  const host::Rect zoneRect = zone->screenRect();
  if (!(barRect.width > 0.0f)) return true;
  const float zoneMin = (zoneRect.x - barRect.x) / barRect.width;
  const float zoneMax = (zoneRect.x + zoneRect.width - barRect.x) / barRect.width;
  const float now = fill->fillAmount();
  if (!reloadSeen_) {
    reloadSeen_ = true;
    aimHot_ = rng_.value() < options_.skill;
    lastFill_ = now;
    return true;
  }
  const float step = std::max(0.0f, now - lastFill_);
  lastFill_ = now;
  // The click lands one frame after this decision: the fill will have moved by one more step.
  const float atClick = now + step;
  bool tap = false;
  if (aimHot_) {
    tap = atClick >= zoneMin + (zoneMax - zoneMin) * kHotZoneEntry && atClick <= zoneMax;
  } else if (zoneMin > 0.05f) {
    tap = atClick >= zoneMin * 0.5f && atClick < zoneMin;  // too early
  } else {
    tap = atClick > zoneMax + 0.02f && atClick < 0.98f;  // too late
  }
  if (tap) {
    Press(Centre(barRect));
    finger_ = Finger::tapping;
    reloadTaps_ += 1;
    reloadSeen_ = false;
  }
  return true;
}

bool AutoPlayer::ActOnAbilities() {
  if (!options_.abilities || cooldownFrames_ > 0) return false;
  const UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return false;
  // The densest group: the enemy with the most others within a few units, weighted towards the front.
  const host::GameObject* best = nullptr;
  float bestScore = 0.0f;
  for (const auto& a : universe->enemiesObject) {
    if (!a || !a->activeInHierarchy()) continue;
    const host::Vec3 pa = a->transform().position();
    float score = 0.0f;
    for (const auto& b : universe->enemiesObject) {
      if (b && host::Vec3::Distance(pa, b->transform().position()) < 3.0f) score += 1.0f;
    }
    if (score > bestScore) {
      bestScore = score;
      best = a.get();
    }
  }
  // One enemy alone is the weapon's job.
  if (best == nullptr || bestScore < 2.0f) return false;
  const auto* walker = best->GetComponent<EnemyController>();
  const float pace = walker != nullptr ? walker->speedEnemy : 0.0f;
  const float fenceX = universe->fence ? universe->fence->transform().position().x : 0.0f;
  for (ItemDragHandler* handler : engine_.world().ComponentsOf<ItemDragHandler>()) {
    // A lit button: its drag is switched on and the button takes the finger.
    if (!handler->enabled() || !handler->gameObject().activeInHierarchy()) continue;
    const auto* button = handler->gameObject().GetComponent<host::Button>();
    const auto* rect = handler->gameObject().GetComponent<host::RectTransform>();
    if (button == nullptr || rect == nullptr || !button->IsInteractable()) continue;
    // Where the group will be when the ability lands: a grenade swings and flies for 1.7 s, the air
    // unit comes about 2.5 s after the call; the ram and the field act at once.
    const float lead = handler->ability == Ability::grenade ? 1.7f : handler->ability == Ability::airsupport ? 2.5f : 0.0f;
    host::Vec3 at = best->transform().position();
    at.x = std::min(at.x + pace * lead, fenceX - 0.5f);
    const std::optional<host::Vec2> to = OnScreen(at);
    if (!to) continue;
    if (finger_ == Finger::holding) {
      Release();
      return true;
    }
    dragFrom_ = Centre(rect->screenRect());
    dragTo_ = *to;
    dragStep_ = 0;
    Press(dragFrom_);
    finger_ = Finger::dragging;
    drags_ += 1;
    cooldownFrames_ = 20;
    return true;
  }
  return false;
}

void AutoPlayer::Aim() {
  const PlayerController* hero = PlayerController::TryInstance();
  const WeaponController* weapon = hero ? hero->currentWeapon.get() : nullptr;
  const std::optional<Target> target = FindTarget();
  if (!target || weapon == nullptr || hero->currentState == PlayerState::reloadtimeout ||
      weapon->currentState == WeaponState::reloading) {
    if (finger_ == Finger::holding) Release();
    return;
  }
  host::Vec2 at;
  if (!AimAt(*target, at)) {
    // A new target not yet reacted to: a held rifle stays where it was.
    return;
  }
  const double now = engine_.time().unscaledTime();
  const bool rateAllows = !(options_.tapRate > 0.0f) || now - lastTapAt_ >= 1.0 / options_.tapRate;
  if (weapon->weaponClass == WeaponClass::rifle) {
    if (finger_ == Finger::holding) {
      // The held finger follows the target, off by the error of the press that began the hold.
      engine_.input().MoveTo({at.x + holdOffset_.x, at.y + holdOffset_.y}, 0);
    } else if (rateAllows) {
      holdOffset_ = AimOffset();
      Press({at.x + holdOffset_.x, at.y + holdOffset_.y});
      finger_ = Finger::holding;
      taps_ += 1;
      lastTapAt_ = now;
    }
    return;
  }
  if (finger_ == Finger::holding) {
    Release();
    return;
  }
  // Gun and launcher fire once per tap; the next tap waits until the weapon is ready again.
  if (weapon->currentState != WeaponState::idle || !rateAllows) return;
  const host::Vec2 off = AimOffset();
  Press({at.x + off.x, at.y + off.y});
  finger_ = Finger::tapping;
  taps_ += 1;
  lastTapAt_ = now;
}

bool AutoPlayer::Noticed(Notice notice, bool present) {
  const double now = engine_.time().unscaledTime();
  if (!present) {
    noticing_[notice] = false;
    return false;
  }
  if (!noticing_[notice]) {
    noticing_[notice] = true;
    noticedAt_[notice] = now;
  }
  return now - noticedAt_[notice] >= options_.reaction;
}

bool AutoPlayer::TapAllowed() const {
  return !(options_.tapRate > 0.0f) || engine_.time().unscaledTime() - lastTapAt_ >= 1.0 / options_.tapRate;
}

void AutoPlayer::TapButton(host::Vec2 at) {
  if (finger_ == Finger::holding) engine_.input().Release(0);
  Press(at);
  finger_ = Finger::tapping;
  lastTapAt_ = engine_.time().unscaledTime();
}

void AutoPlayer::Glance() {
  look_ = Look{};
  const UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return;
  look_.fenceX = universe->fence ? universe->fence->transform().position().x : 0.0f;
  struct Seen {
    host::Vec3 at;
    const EnemyController* enemy;
  };
  std::vector<Seen> seen;
  for (const auto& ref : universe->enemiesObject) {
    const host::GameObject* object = ref.get();
    if (!Shown(object)) continue;
    const auto* enemy = object->GetComponent<EnemyController>();
    const auto* box = object->GetComponent<host::BoxCollider>();
    if (enemy == nullptr || enemy->hp <= 0.0f || box == nullptr || !box->enabled() || !OnScreen(box->worldCenter())) {
      continue;
    }
    seen.push_back({object->transform().position(), enemy});
  }
  look_.enemies = static_cast<int>(seen.size());
  float ramWidth = 2.0f;
  if (const AbilitiesManager* abilities = AbilitiesManager::TryInstance(); abilities && abilities->ram) {
    if (const auto* ram = abilities->ram->GetComponent<RamController>(); ram && ram->ramWidth() > 0.0f) {
      ramWidth = ram->ramWidth();
    }
  }
  for (const Seen& a : seen) {
    int near = 0;
    int lane = 0;
    for (const Seen& b : seen) {
      if (host::Vec3::Distance(a.at, b.at) < kGroupRadius) ++near;
      if (std::fabs(a.at.z - b.at.z) < ramWidth * 0.5f) ++lane;
    }
    if (near > look_.clusterSize) {
      look_.clusterSize = near;
      look_.cluster = a.at;
      look_.clusterPace = a.enemy->speedEnemy;
    }
    if (a.at.x >= look_.fenceX - kBarrierReach && near > look_.crowdSize) {
      look_.crowdSize = near;
      look_.crowd = a.at;
    }
    if (lane > look_.laneSize) {
      look_.laneSize = lane;
      look_.lane = a.at;
    }
    look_.armoured = look_.armoured || StrongClass(a.enemy->eClass);
    if (a.enemy->data.type != EnemyType::ranged && a.enemy->speedEnemy > 0.0f &&
        (look_.fenceX - a.at.x) / a.enemy->speedEnemy < kFastWalkerSeconds) {
      look_.fastWalker = true;
    }
  }
  for (const auto& ref : universe->bossObjects) {
    const host::GameObject* object = ref.get();
    if (!Shown(object)) continue;
    const auto* boss = object->GetComponent<BossController>();
    if (boss == nullptr || boss->hp <= 0.0f || !OnScreen(object->transform().position())) continue;
    look_.boss = true;
    look_.bossAt = object->transform().position();
    const CharacterMode mode = boss->currentMode;
    look_.bossCharging = look_.bossCharging || mode == CharacterMode::attacking || mode == CharacterMode::flashing ||
                         mode == CharacterMode::attackmove || look_.bossAt.x >= look_.fenceX - 0.5f * kBarrierReach;
  }
  for (const auto& group : universe->colorsUnits) {
    int alive = 0;
    for (const auto& ref : group.units) {
      const host::GameObject* object = ref.get();
      if (!Shown(object)) continue;
      const auto* enemy = object->GetComponent<EnemyController>();
      if (enemy != nullptr && enemy->hp > 0.0f && OnScreen(object->transform().position())) ++alive;
    }
    look_.chain = std::max(look_.chain, alive);
  }
}

// The weapon for what is on the field: the launcher against a boss, armour or a group, the rifle
// against a crowd or a fast walker, else the gun; a weapon not in the selector or out of ammunition
// is passed over for the next one down.
bool AutoPlayer::ActOnWeaponSelector() {
  const HUDManager* hud = HUDManager::TryInstance();
  const PlayerController* hero = PlayerController::TryInstance();
  const WeaponController* held = hero != nullptr ? hero->currentWeapon.get() : nullptr;
  if (hud == nullptr || held == nullptr || !hud->currentWeaponButton) return false;
  const host::GameObject* choices[3] = {hud->gunButton.get(), hud->rifleButton.get(), hud->rocketButton.get()};
  // The drop-down is open: take the choice, or close it when the wish has gone.
  if (hud->weaponPanelOpen()) {
    if (!TapAllowed()) return true;
    host::Button* choice = switchTo_ >= 0 ? ChoiceButton(choices[switchTo_]) : nullptr;
    if (choice != nullptr && Shown(&choice->gameObject()) && choice->IsInteractable()) {
      TapButton(Centre(choice->screenRect()));
      weaponSwitches_ += 1;
      switchedAt_ = engine_.time().unscaledTime();
    } else {
      TapButton(Centre(hud->currentWeaponButton->screenRect()));
    }
    switchTo_ = -1;
    return true;
  }
  auto usable = [&](WeaponClass w) {
    return ChoiceButton(choices[static_cast<int>(w)]) != nullptr && !OutOfAmmo(hero->WeaponOf(w));
  };
  WeaponClass want = WeaponClass::gun;
  if (look_.enemies > 0 || look_.boss) {
    if ((look_.boss || look_.armoured || look_.clusterSize >= 3) && usable(WeaponClass::rocket)) {
      want = WeaponClass::rocket;
    } else if ((look_.enemies >= 4 || look_.fastWalker) && usable(WeaponClass::rifle)) {
      want = WeaponClass::rifle;
    }
  } else {
    // Nothing on the field: whatever is in hand stays.
    want = held->weaponClass;
  }
  const bool change = want != held->weaponClass && usable(want);
  if (!Noticed(kWeapon, change)) return false;
  const double now = engine_.time().unscaledTime();
  if (now - switchedAt_ < kWeaponHoldSeconds || !TapAllowed() || !hud->currentWeaponButton->IsInteractable() ||
      !Shown(&hud->currentWeaponButton->gameObject())) {
    return false;
  }
  switchTo_ = static_cast<int>(want);
  TapButton(Centre(hud->currentWeaponButton->screenRect()));
  return true;
}

// Mesh mode once the glasses are charged and a colour group of three or more is on the field.
bool AutoPlayer::ActOnMeshMode() {
  const MeshModeManager* mesh = MeshModeManager::TryInstance();
  const host::Button* button = mesh != nullptr ? mesh->meshButton.get() : nullptr;
  const bool ready = button != nullptr && Shown(&button->gameObject()) && button->IsInteractable() &&
                     mesh->currentState == MeshModeState::off;
  if (!Noticed(kMesh, ready && look_.chain >= 3) || !TapAllowed()) return false;
  TapButton(Centre(button->screenRect()));
  meshTaps_ += 1;
  return true;
}

// A battery when an ability is called for, its button is unlocked and cooled down, and the energy
// does not cover it.
bool AutoPlayer::ActOnBattery() {
  const HUDManager* hud = HUDManager::TryInstance();
  const UniverseManager* universe = UniverseManager::TryInstance();
  const ProfileManager* profiles = ProfileManager::TryInstance();
  if (hud == nullptr || universe == nullptr || profiles == nullptr) return false;
  const host::Button* battery = hud->batteryButton.get();
  bool needed = false;
  if (battery != nullptr && Shown(&battery->gameObject()) && battery->IsInteractable() &&
      profiles->Profile().playerBatteries > 0) {
    for (ItemDragHandler* handler : engine_.world().ComponentsOf<ItemDragHandler>()) {
      if (handler->ability == Ability::grenade || !handler->started() || !Shown(&handler->gameObject())) continue;
      const auto* control = handler->gameObject().GetComponent<AbilityButtonControl>();
      if (control != nullptr && control->IsCoolingDown()) continue;
      if (universe->energy >= handler->energy()) continue;
      float lead = 0.0f;
      if (AbilitySpot(handler->ability, lead)) needed = true;
    }
  }
  if (!Noticed(kBattery, needed) || !TapAllowed() || cooldownFrames_ > 0) return false;
  TapButton(Centre(battery->screenRect()));
  batteryTaps_ += 1;
  // The energy bar takes a moment to read again.
  cooldownFrames_ = 20;
  return true;
}

// Where each ability pays: a grenade into a group near the barrier, the EMP field on a boss's charge or
// a crowd at the barrier, the ram down a crowded lane, air support on the densest group or a boss.
std::optional<host::Vec3> AutoPlayer::AbilitySpot(Ability ability, float& lead) const {
  lead = 0.0f;
  switch (ability) {
    case Ability::grenade:
      // It swings and flies for 1.7 s.
      lead = 1.7f;
      if (look_.clusterSize >= 3 && look_.cluster.x >= look_.fenceX - 1.5f * kBarrierReach) return look_.cluster;
      return std::nullopt;
    case Ability::empfield:
      if (look_.bossCharging) return look_.bossAt;
      if (look_.crowdSize >= 3) return look_.crowd;
      return std::nullopt;
    case Ability::ram:
      // Two in one lane with more behind them is a crowded lane.
      if (look_.laneSize >= 3 || (look_.laneSize >= 2 && look_.enemies >= 4)) {
        return host::Vec3{look_.fenceX - 0.5f * kBarrierReach, look_.lane.y, look_.lane.z};
      }
      return std::nullopt;
    case Ability::airsupport:
      // The air unit comes about 2.5 s after the call.
      lead = 2.5f;
      if (look_.clusterSize >= 3) return look_.cluster;
      if (look_.boss) return look_.bossAt;
      return std::nullopt;
  }
  return std::nullopt;
}

bool AutoPlayer::BeginDrag(host::Vec2 from, host::Vec3 to) {
  const std::optional<host::Vec2> at = OnScreen(to);
  if (!at) return false;
  const host::Vec2 off = AimOffset();
  if (finger_ == Finger::holding) engine_.input().Release(0);
  dragFrom_ = from;
  dragTo_ = {at->x + off.x, at->y + off.y};
  dragStep_ = 0;
  Press(dragFrom_);
  finger_ = Finger::dragging;
  drags_ += 1;
  cooldownFrames_ = 20;
  lastTapAt_ = engine_.time().unscaledTime();
  return true;
}

bool AutoPlayer::ActOnAbilitiesByRule() {
  if (!options_.abilities) return false;
  const UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return false;
  for (ItemDragHandler* handler : engine_.world().ComponentsOf<ItemDragHandler>()) {
    const Notice notice = handler->ability == Ability::ram         ? kRam
                          : handler->ability == Ability::empfield  ? kEmpField
                          : handler->ability == Ability::airsupport ? kAirSupport
                                                                    : kGrenade;
    const auto* button = handler->gameObject().GetComponent<host::Button>();
    const auto* rect = handler->gameObject().GetComponent<host::RectTransform>();
    const bool lit = handler->enabled() && Shown(&handler->gameObject()) && button != nullptr && rect != nullptr &&
                     button->IsInteractable() &&
                     (handler->ability != Ability::grenade || universe->grenadeStock > 0);
    float lead = 0.0f;
    std::optional<host::Vec3> spot = lit ? AbilitySpot(handler->ability, lead) : std::nullopt;
    if (!Noticed(notice, spot.has_value()) || cooldownFrames_ > 0 || !TapAllowed()) continue;
    // A skilled hand leads a walking group; the rest drop it where the group stands now.
    if (lead > 0.0f && choiceRng_.value() < options_.skill) {
      spot->x = std::min(spot->x + look_.clusterPace * lead, look_.fenceX - 0.5f);
    }
    if (BeginDrag(Centre(rect->screenRect()), *spot)) {
      noticing_[notice] = false;
      return true;
    }
  }
  return false;
}

}  // namespace vexa
