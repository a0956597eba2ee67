// A component with an enabled flag and the lifecycle callbacks the frame loop delivers: Awake on
// creation (or first activation), OnEnable/OnDisable on becoming active-and-enabled or not, Start
// once before the first Update, OnDestroy, and the application pause and focus notifications.
// Routines started here belong to the behaviour and die when its object is deactivated or destroyed.
#pragma once

#include "host/component.h"
#include "host/routine.h"

namespace vexa::host {

class Behaviour : public Component {
 public:
  Behaviour() = default;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // The object is active in the hierarchy, the behaviour is enabled and it is not being destroyed.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // Takes over a routine that has already run up to its first wait. An inactive owner refuses it
  // (the routine is discarded and a warning logged) and the handle reads as not running.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  bool started() const { return started_; }

 protected:
  // A copy keeps only the enabled flag: it has its own Awake, OnEnable and Start still to come.
  Behaviour(const Behaviour& original) : Component(original), enabled_(original.enabled_) {}

 private:
  friend class World;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool teardownDone_ = false;     // its destruction callbacks have been delivered
};

}  // namespace vexa::host
