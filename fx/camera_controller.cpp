#include "fx/camera_controller.h"

#include "host/clip_player.h"
#include "host/game_object.h"

namespace vexa {

void CameraController::Shake(float /*amount*/, float /*duration*/, int /*options*/) {
  // Silent shape: the camera does not shake yet.
}

void CameraController::LevelStartAnimation() {
  if (auto* player = gameObject().GetComponent<host::ClipPlayer>(); player && player->HasClip(kStartClip)) {
    player->Play(kStartClip);
  }
}

float CameraController::GetStartAnimationDuration() const {
  if (auto* player = gameObject().GetComponent<host::ClipPlayer>()) return player->ClipLength(kStartClip).value_or(0.0f);
  return 0.0f;
}

}  // namespace vexa
