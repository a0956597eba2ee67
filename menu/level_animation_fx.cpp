/*
 * Replays a gain of experience on the header's level bar: the start is worked back from the
 * profile's total, so the gain must already be in the profile when the task is built.
 */
#include "menu/level_animation_fx.h"

#include "config/game_data.h"
#include "host/engine.h"
#include "menu/header_panel_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {

LevelAnimationFX::LevelAnimationFX(uint64_t added) : addedExp(added) {
  const uint64_t total = ProfileManager::Instance().Profile().totalPlayerExperience;
  startExp = total >= added ? total - added : 0;
}

void LevelAnimationFX::Update() {
  if (animDt < animTime) {
    animDt += host::Engine::Current().time().deltaTime();
    const float f = animDt < animTime ? animDt / animTime : 1.0f;
    // With 100 before the prize and 50 added, half the time shows 125; f is capped at 1, so a long
    // last frame ends on 150.
    const uint64_t e = startExp + static_cast<uint64_t>(static_cast<double>(addedExp) * f);
    const PlayerGameData& player = GameData::Instance().gameObjects().Player();
    HeaderPanelManager::Instance().UpdateSlider(player.GetPercentLevelForTotalExp(e), player.GetLevelForTotalExperience(e));
    return;
  }
  Complete();
  state = State::Finished;
}

void LevelAnimationFX::Complete() { HeaderPanelManager::Instance().UpdateLevel(); }

}  // namespace vexa
