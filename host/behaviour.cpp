/*
 * Keeps the enabled flag and passes its changes to the current engine's world, while routine calls
 * go to the engine's routines with this behaviour as owner. Without an engine, stops do nothing
 * and queries answer false.
 */
#include "host/behaviour.h"

#include "host/engine.h"
#include "host/game_object.h"

namespace vexa::host {

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored, so RefreshBehaviour sees the new value.
  if (Engine* e = Engine::TryCurrent()) {
    if (transform().widget()) e->world().NoteWidgetTreeChange();
    e->world().RefreshBehaviour(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && !destroyed() && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  Engine& engine = Engine::Current();
  // Only the object's activity counts: a disabled behaviour can still start routines.
  if (destroyed() || !gameObject().activeInHierarchy()) {
    engine.log().Warning("Routine not started: \"" + gameObject().name() + "\" is inactive");
    return {};
  }
  return engine.routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (Engine* e = Engine::TryCurrent()) e->routines().Stop(*this, handle);
}

void Behaviour::StopAllRoutines() {
  if (Engine* e = Engine::TryCurrent()) e->routines().KillOwner(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
  Engine* e = Engine::TryCurrent();
  return e && e->routines().IsRunning(handle);
}

}  // namespace vexa::host
