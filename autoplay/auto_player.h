// A scripted player for tests and demos, never part of the game's rules. Each frame it looks at what a
// player sees (the enemies on the field, the clip count, the reload bar's fill and hot zone, which
// ability buttons are lit, the energy) and acts only through a player's input: taps, holds and drags
// at screen points, injected for the next frame. It aims at the enemy nearest the barrier, taps the
// reload bar inside the hot zone with probability `skill` (else too early), and drags a ready ability
// onto the densest group of enemies. Its aim can be a person's: a reaction delay before a new target,
// a random offset on every field tap, and a cap on taps a second; the defaults aim perfectly.
#pragma once

#include <cstdint>
#include <optional>

#include "host/hook_handle.h"
#include "host/random.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa::host {
class Engine;
class GameObject;
}

namespace vexa {

class ItemDragHandler;

struct AutoPlayerOptions {
  // Probability of timing a reload tap inside the hot zone.
  float skill = 0.8f;
  uint64_t seed = 7;
  // Whether it drags the ability buttons at all.
  bool abilities = true;
  // The aim of a person. A field tap lands at the target's screen point plus an offset drawn from a
  // normal distribution with this standard deviation per axis, in pixels of a 1280-pixel-high screen
  // (scaled to the real one), so it sometimes misses a small or far enemy. 0 never misses.
  float aimSpread = 0.0f;
  // Real seconds (a hand is not slowed by adrenaline) between a new target appearing (the nearest enemy changing) and the first tap at it.
  float reaction = 0.0f;
  // At most this many field taps a second; 0 is no cap (a tap whenever the weapon is ready).
  float tapRate = 0.0f;
};

class AutoPlayer {
 public:
  AutoPlayer(host::Engine& engine, AutoPlayerOptions options);
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // What it did so far.
  int taps() const { return taps_; }
  int reloadTaps() const { return reloadTaps_; }
  int drags() const { return drags_; }

 private:
  enum class Finger { up, tapping, holding, dragging };

  void Act();
  bool ActOnPanels();
  bool ActOnReloadBar();
  bool ActOnAbilities();
  void Aim();
  void Press(host::Vec2 at);
  void Release();
  struct Target {
    const host::GameObject* object;
    host::Vec3 point;
  };
  std::optional<Target> FindTarget() const;
  std::optional<host::Vec3> TargetPoint() const;
  // The target's screen point with this tap's aim error; false while the reaction or the tap rate holds
  // the finger back.
  bool AimAt(const Target& target, host::Vec2& at);
  host::Vec2 AimOffset();
  std::optional<host::Vec2> OnScreen(host::Vec3 world) const;

  host::Engine& engine_;
  AutoPlayerOptions options_;
  host::Random rng_;
  // The aim's own stream, so a perfect player's reload and ability draws stay what they were.
  host::Random aimRng_;
  host::HookHandle hook_;
  Finger finger_ = Finger::up;
  // The reload being timed: whether this one goes for the hot zone, and the bar's fill last frame.
  bool reloadSeen_ = false;
  bool aimHot_ = true;
  float lastFill_ = 0.0f;
  // A drag in progress: its path on the screen and how far along it is.
  host::Vec2 dragFrom_;
  host::Vec2 dragTo_;
  int dragStep_ = 0;
  int cooldownFrames_ = 0;
  // The target last aimed at (compared, never followed), when it was first seen, and the last field tap.
  const host::GameObject* aimedAt_ = nullptr;
  double targetSeenAt_ = 0.0;
  double lastFieldTapAt_ = -1.0e9;
  host::Vec2 holdOffset_;
  int panelFrames_ = 0;
  int taps_ = 0;
  int reloadTaps_ = 0;
  int drags_ = 0;
};

}  // namespace vexa
