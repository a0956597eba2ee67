// A scripted player for tests and demos, never part of the game's rules. Each frame it looks at what a
// player sees (the enemies on the field, the clip count, the reload bar's fill and hot zone, which
// ability buttons are lit, the energy) and acts only through a player's input: taps, holds and drags
// at screen points, injected for the next frame. It aims at the enemy nearest the barrier and taps the
// reload bar inside the hot zone with probability `skill` (else too early). With the whole arsenal it
// also picks the weapon for what it sees, drags each ability where that ability pays, turns mesh mode
// on and spends batteries (the rules are in the source, next to each); the gun-only player drags a
// ready ability onto the densest group and does nothing else. Its aim can be a person's: a reaction
// delay before anything new, a random offset on every field tap and drop, and a cap on taps a second;
// the defaults aim perfectly.
#pragma once

#include <cstdint>
#include <optional>

#include "battle/level/ability.h"
#include "host/hook_handle.h"
#include "host/random.h"
#include "host/ref.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa::host {
class Engine;
class GameObject;
}

namespace vexa {

class ItemDragHandler;

// What the scripted player reaches for: everything the stage offers, or the gun, the reload bar and
// the old rule for abilities only (a lower bound: a person who never opens the weapon selector).
enum class AutoArsenal { whole, gunOnly };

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
  // The gun-only player by default, which the development start, the benches and the scene tests were
  // written against; the campaign asks for the whole arsenal.
  AutoArsenal arsenal = AutoArsenal::gunOnly;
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
  int weaponSwitches() const { return weaponSwitches_; }
  int meshTaps() const { return meshTaps_; }
  int batteryTaps() const { return batteryTaps_; }

 private:
  enum class Finger { up, tapping, holding, dragging };

  // What a glance at the field shows, refreshed a few times a second.
  struct Look {
    int enemies = 0;            // on screen and alive
    host::Vec3 cluster;         // the enemy with the most others near it
    int clusterSize = 0;        // that enemy and the others near it
    float clusterPace = 0.0f;   // its walking speed
    host::Vec3 crowd;           // the enemy with the most others near it close to the barrier
    int crowdSize = 0;
    host::Vec3 lane;            // an enemy in the lane (a ram's width) with the most enemies in it
    int laneSize = 0;
    bool boss = false;          // a boss alive on screen
    host::Vec3 bossAt;
    bool bossCharging = false;  // attacking the barrier, flashing, or nearly there
    bool armoured = false;      // an enemy of a strong class
    bool fastWalker = false;    // a walker a few seconds from the barrier
    int chain = 0;              // the largest colour group on screen
    float fenceX = 0.0f;
  };
  // The opportunities it watches, each noticed only once it has lasted the reaction time.
  enum Notice { kWeapon, kMesh, kBattery, kRam, kEmpField, kAirSupport, kGrenade, kNotices };

  void Act();
  bool ActOnPanels();
  bool ActOnReloadBar();
  bool ActOnAbilities();
  bool ActOnWeaponSelector();
  bool ActOnMeshMode();
  bool ActOnBattery();
  bool ActOnAbilitiesByRule();
  void Glance();
  // Where this ability pays now, if anywhere, with the seconds it takes to land there.
  std::optional<host::Vec3> AbilitySpot(Ability ability, float& lead) const;
  bool Noticed(Notice notice, bool present);
  bool TapAllowed() const;
  void TapButton(host::Vec2 at);
  bool BeginDrag(host::Vec2 from, host::Vec3 to);
  void Aim();
  void Press(host::Vec2 at);
  void Release();
  // An enemy in one of its lives: a pooled enemy that walks on again is a new target for the eye.
  struct Target {
    host::Ref<host::GameObject> object;
    int life = 0;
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
  // The target last aimed at, when it was first seen, and the last field tap. Held as a handle with
  // the enemy's life, never as an address: a freed enemy's address can be handed to the next object
  // made, and whether it is depends on the allocator, not on the seed.
  host::Ref<host::GameObject> aimedAt_;
  int aimedLife_ = -1;
  double targetSeenAt_ = 0.0;
  double lastTapAt_ = -1.0e9;
  // The whole arsenal's state: the field as last seen, when each opportunity was first noticed, the
  // weapon being switched to (the selector is open) and when the last switch was made.
  Look look_;
  int lookFrames_ = 0;
  double noticedAt_[kNotices] = {};
  bool noticing_[kNotices] = {};
  int switchTo_ = -1;
  double switchedAt_ = -1.0e9;
  // The choices of the arsenal's own stream, so that the gun-only player's draws stay what they were.
  host::Random choiceRng_;
  host::Vec2 holdOffset_;
  int panelFrames_ = 0;
  int taps_ = 0;
  int reloadTaps_ = 0;
  int drags_ = 0;
  int weaponSwitches_ = 0;
  int meshTaps_ = 0;
  int batteryTaps_ = 0;
};

}  // namespace vexa
