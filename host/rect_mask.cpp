#include "host/rect_mask.h"

#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/transform.h"

namespace vexa::host {

bool RectMask::PassesMasks(const GameObject& object, Vec2 screenPoint) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    for (const auto& c : o.components()) {
      auto* m = dynamic_cast<RectMask*>(c.get());
      if (!m || !m->enabled() || m->destroyed()) continue;
      const RectTransform* r = o.GetComponent<RectTransform>();
      if (r && !r->ContainsScreenPoint(screenPoint)) return false;
    }
  }
  return true;
}

}  // namespace vexa::host
