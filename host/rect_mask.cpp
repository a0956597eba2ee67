/*
 * Decides whether a screen point can reach a widget by walking from the widget to the root, ending
 * with false at the first clipping rectangle that excludes the point.
 */
#include "host/rect_mask.h"

#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/scroll_rect.h"
#include "host/transform.h"

namespace vexa::host {

bool RectMask::PassesMasks(const GameObject& object, Vec2 screenPoint) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    for (const auto& c : o.components()) {
      if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->enabled() && !m->destroyed()) {
        const RectTransform* r = o.GetComponent<RectTransform>();
        // A mask on an object without a RectTransform has no rectangle and clips nothing.
        if (r && !r->ContainsScreenPoint(screenPoint)) return false;
      } else if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->enabled() && !s->destroyed()) {
        // A scroll view's viewport clips its content, as the window draws it.
        const RectTransform* v = s->viewport();
        // Only widgets under the viewport are clipped; others under the same scroll view are not.
        if (v && object.transform().IsChildOf(v->transform()) && !v->ContainsScreenPoint(screenPoint)) return false;
      }
    }
  }
  return true;
}

}  // namespace vexa::host
