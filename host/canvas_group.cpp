#include "host/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "host/game_object.h"
#include "host/transform.h"
#include "host/world.h"

namespace vexa::host {

// clamp would let NaN through, so it is caught first.
void CanvasGroup::SetAlpha(float value) { alpha_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// These decide which widgets pointers stop at, so a change re-evaluates what the pointers are over.
void CanvasGroup::SetInteractable(bool value) {
  interactable_ = value;
  if (transform().widget()) gameObject().world().NoteWidgetLayoutChange();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  blocksRaycasts_ = value;
  if (transform().widget()) gameObject().world().NoteWidgetLayoutChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  ignoreParentGroups_ = value;
  if (transform().widget()) gameObject().world().NoteWidgetLayoutChange();
}

namespace {
// Walks the enabled groups from `object` upwards until one ignores its parents; `visit` answers
// false to stop early.
template <class F>
void ForEachGroup(const GameObject& object, F visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->destroyed()) continue;
      if (!visit(*g)) return;
      // Acted on only after the object's remaining components, so a second group on the same
      // object still counts.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Alpha 0.5 under a parent's 0.8 gives 0.4.
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableFor(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    ok = g.interactable();
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts();
    return ok;
  });
  return ok;
}

}  // namespace vexa::host
