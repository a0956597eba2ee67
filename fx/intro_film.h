// The intro clip that closes the title sequence, drawn by widgets that follow the splash's video
// player: enemies march down on the barrier as it rises, and the call to hold it fades in. Each
// frame is a function of the clip's time alone, so the clip shows the same at any frame rate and a
// clip that never started shows its first frame, never an empty screen.
#pragma once

#include <vector>

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class CanvasGroup;
class RectTransform;
class VideoPlayer;
}  // namespace vexa::host

namespace vexa {

class IntroFilm : public host::Behaviour {
 public:
  host::Ref<host::VideoPlayer> video;
  // The barrier plate, anchored at the bottom; it rises from under the screen to `barrierHeight`.
  host::Ref<host::RectTransform> barrier;
  // The marching enemies, anchored at the top edge by their lower edge; each walks from above the
  // screen down to the barrier's top.
  std::vector<host::Ref<host::RectTransform>> walkers;
  host::Ref<host::CanvasGroup> caption;
  float barrierHeight = 360.0f;

  void Start() override;
  void Update() override;
  // Lays the frame out `seconds` into the clip.
  void ShowAt(double seconds);
};

}  // namespace vexa
