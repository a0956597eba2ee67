/*
 * Works out the amount a header label held before a prize and animates the label from there. Both
 * constructors end in a start and a delta; the prize one calls StartValue, which expects the
 * profile to hold the prize already. Update then draws one step per call.
 */
#include "menu/resource_animation_fx.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/text.h"
#include "menu/header_panel_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {

uint64_t PrizeInfoDTO::StartValue() const {
  const Profile& p = ProfileManager::Instance().Profile();
  // Guards the unsigned subtraction: 120 tokens with a prize of 20 start at 100, while 10 tokens
  // with that prize start at 0 instead of wrapping.
  auto before = [this](uint64_t now) { return now >= value ? now - value : 0; };
  switch (type) {
    case BonusType::Tokens: return before(p.playerTokens);
    case BonusType::Experience: return before(p.playerExperience);
    case BonusType::Batteries: return before(p.playerBatteries);
    default: return 0;
  }
}

ResourceAnimationFX::ResourceAnimationFX(host::Text* label, const PrizeInfoDTO& prize)
    : ResourceAnimationFX(label, prize.StartValue(), prize.value) {}

ResourceAnimationFX::ResourceAnimationFX(host::Text* label, uint64_t start, uint64_t delta)
    : text(label), startValue(start), deltaValue(delta) {}

void ResourceAnimationFX::Show(uint64_t value) {
  if (text) text->SetText(HeaderPanelManager::GetFormattingString(value));
}

void ResourceAnimationFX::Update() {
  if (animDt < animTime) {
    animDt += host::Engine::Current().time().deltaTime();
    // The ratio is capped because the last step can overshoot: 1.3 s out of 1.25 s still adds just
    // the delta.
    const double shown = static_cast<double>(deltaValue) * std::min(1.0f, animDt / animTime);
    Show(startValue + static_cast<uint64_t>(shown));
    return;
  }
  Show(startValue + deltaValue);
  state = State::Finished;
}

void ResourceAnimationFX::Complete() { Show(startValue + deltaValue); }

}  // namespace vexa
