#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/combat/item_drag_handler.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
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

namespace vexa {

namespace {

// The first reload tap is only sent once the fill is this far into the hot zone, so that the frame
// between the decision and the click never carries it past the end.
constexpr float kHotZoneEntry = 0.3f;

host::Vec2 Centre(const host::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

AutoPlayer::AutoPlayer(host::Engine& engine, AutoPlayerOptions options)
    : engine_(engine), options_(options), rng_(options.seed), aimRng_(options.seed, 0x9e3779b97f4a7c15ULL) {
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
      }
    }
  };
  consider(universe->enemiesObject);
  consider(universe->bossObjects);
  if (best == nullptr) return std::nullopt;
  return Target{&best->gameObject(), best->worldCenter()};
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
  if (target.object != aimedAt_) {
    aimedAt_ = target.object;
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
  if (ActOnAbilities()) return;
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
  const bool rateAllows = !(options_.tapRate > 0.0f) || now - lastFieldTapAt_ >= 1.0 / options_.tapRate;
  if (weapon->weaponClass == WeaponClass::rifle) {
    if (finger_ == Finger::holding) {
      // The held finger follows the target, off by the error of the press that began the hold.
      engine_.input().MoveTo({at.x + holdOffset_.x, at.y + holdOffset_.y}, 0);
    } else if (rateAllows) {
      holdOffset_ = AimOffset();
      Press({at.x + holdOffset_.x, at.y + holdOffset_.y});
      finger_ = Finger::holding;
      taps_ += 1;
      lastFieldTapAt_ = now;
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
  lastFieldTapAt_ = now;
}

}  // namespace vexa
