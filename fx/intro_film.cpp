#include "fx/intro_film.h"

#include <algorithm>
#include <cmath>

#include "host/canvas_group.h"
#include "host/rect_transform.h"
#include "host/video_player.h"

namespace vexa {

namespace {

// 0 before `from`, 1 after `to`, eased in between.
float Phase(double t, double from, double to) {
  const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
  return static_cast<float>(x * x * (3.0 - 2.0 * x));
}

}  // namespace

void IntroFilm::Start() { ShowAt(0.0); }

void IntroFilm::Update() { ShowAt(video ? video->time() : 0.0); }

void IntroFilm::ShowAt(double t) {
  const double length = video && video->length() > 0.0f ? video->length() : 2.0;
  const double u = t / length;
  if (host::RectTransform* plate = barrier.get()) {
    const host::Vec2 p = plate->anchoredPosition();
    const float rise = Phase(u, 0.0, 0.35);
    plate->SetAnchoredPosition({p.x, -plate->sizeDelta().y + (barrierHeight + plate->sizeDelta().y) * rise});
  }
  // The walkers set off one after another and stop at the barrier's line.
  // The film fills the screen: its own height is the screen's on the canvas.
  const float line = host::RectTransform::Of(gameObject()).height() - barrierHeight;
  for (size_t i = 0; i < walkers.size(); ++i) {
    host::RectTransform* walker = walkers[i].get();
    if (walker == nullptr) continue;
    const double start = 0.05 * static_cast<double>(i);
    const float march = Phase(u, start, start + 0.55);
    const float h = walker->sizeDelta().y;
    const host::Vec2 p = walker->anchoredPosition();
    walker->SetAnchoredPosition({p.x, h - (line + h) * march});
  }
  if (host::CanvasGroup* words = caption.get()) words->SetAlpha(Phase(u, 0.45, 0.75));
}

}  // namespace vexa
