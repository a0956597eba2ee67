#include "battle/combat/coin_controller.h"

#include <algorithm>

#include "audio/player_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "host/game_object.h"

namespace vexa {

void CoinController::Leave(float dt) {
  host::Transform& t = transform();
  t.SetPosition(host::Vec3::MoveTowards(t.position(), t.position() + host::Vec3::up(), movementSpeed * dt));
  // The shrink is measured per sixtieth of a second, so the coin's exit lasts as long at any frame rate.
  const float frames = dt * 60.0f;
  const host::Vec3 s = t.localScale();
  t.SetLocalScale({std::max(0.0f, s.x - 0.05f * frames), std::max(0.0f, s.y - 0.05f * frames),
                   std::max(0.0f, s.z - 0.5f * frames)});
  if (t.localScale().y >= 0.1f) return;
  host::GameObject::Destroy(gameObject());
  sound_->playerSoundController().TokensPickup();
  if (RollRemark(flow_->coinsPickupSoundsPlayed)) {
    HeroSpeech::Say(Remark::TokensPickup);
  }
}

}  // namespace vexa
