// A scripted player for tests and demos, never part of the game's rules. Each frame it looks at what a
// player sees (the enemies on the field, the clip count, the reload bar's fill and hot zone, which
// ability buttons are lit, the energy) and acts only through a player's input: taps, holds and drags
// at screen points, injected for the next frame. It aims at the enemy nearest the barrier, taps the
// reload bar inside the hot zone with probability `skill` (else too early), and drags a ready ability
// onto the densest group of enemies.
#pragma once

#include <cstdint>
#include <optional>

#include "host/hook_handle.h"
#include "host/random.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa::host {
class Engine;
}

namespace vexa {

class ItemDragHandler;

struct AutoPlayerOptions {
  // Probability of timing a reload tap inside the hot zone.
  float skill = 0.8f;
  uint64_t seed = 7;
  // Whether it drags the ability buttons at all.
  bool abilities = true;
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
  std::optional<host::Vec3> TargetPoint() const;
  std::optional<host::Vec2> OnScreen(host::Vec3 world) const;

  host::Engine& engine_;
  AutoPlayerOptions options_;
  host::Random rng_;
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
  int panelFrames_ = 0;
  int taps_ = 0;
  int reloadTaps_ = 0;
  int drags_ = 0;
};

}  // namespace vexa
