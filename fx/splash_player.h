// Runs the Splash scene: reports the launch, shows the title images one after another with fades,
// plays the intro video, and then asks the scene switcher for the Menu or, for a direct start, the
// Level scene. With `skipSplash` it leaves at the next frame without images or video.
#pragma once

#include <vector>

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/routine.h"

namespace vexa::host {
class Image;
class VideoPlayer;
}  // namespace vexa::host

namespace vexa {

class SplashPlayer : public host::Behaviour {
 public:
  bool skipSplash = false;
  bool skipMenu = false;
  float splashImageTime = 3.0f;
  float fadeInTime = 1.0f;
  float fadeOutTime = 1.5f;
  std::vector<host::Ref<host::Image>> splashImages;
  host::Ref<host::GameObject> videoTexture;

  void Start() override;
  void Update() override;

  bool left() const { return left_; }
  // How opaque a splash image is: its opacity group's alpha when it has one, else its own.
  static float Opacity(const host::Image& image);
  static void SetOpacity(host::Image& image, float alpha);

 private:
  host::Routine Sequence();
  void Leave();

  bool skip_ = false;
  bool left_ = false;
};

}  // namespace vexa
