// The rewarded video of the desktop game: a short sequence drawn over everything by the window (a
// reel of moving bands, a progress bar, a countdown and a Skip control). Watched to the end it
// answers Finished; Skip, Escape or losing focus while it plays answer Skipped; the sequence being
// torn down with its scene answers Failed. Always ready.
#pragma once

#include "host/ref.h"
#include "services/rewarded_video_service.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace vexa::host

namespace vexa {

class DesktopVideoService : public RewardedVideoService {
 public:
  static constexpr float kDuration = 5.0f;
  static constexpr const char* kOverlayName = "RewardedVideo";
  static constexpr const char* kSkipName = "SkipButton";

  bool IsReady(std::string_view placementId) override;
  void Show(std::string_view placementId, ResultCallback done) override;
  void Update() override;
  void OnFocusLost() override;

  bool IsPlaying() const { return static_cast<bool>(done_); }
  // The skip control of the playing sequence, for tests and scripted taps.
  host::Button* SkipButton() const { return skip_.get(); }

 private:
  void Build();
  void Draw();
  void Finish(ShowResult result);

  ResultCallback done_;
  float played_ = 0.0f;
  host::Ref<host::GameObject> overlay_;
  host::Ref<host::Button> skip_;
  host::Ref<host::Text> countdown_;
  host::Ref<host::Image> progress_;
  host::Ref<host::RectTransform> bands_[3];
};

}  // namespace vexa
