/*
 * Turns a plate over by scaling widths alone: Update adds up frame time, Apply maps that time to a
 * width for each side, and Complete puts the plate in its end pose.
 */
#include "menu/open_plate_fx.h"

#include <algorithm>

#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "host/transform.h"
#include "menu/bonus_plate.h"
#include "menu/menu_ui.h"

namespace vexa {
namespace {

void SetWidth(host::GameObject* object, float width) {
  if (!object) return;
  host::Transform& t = object->transform();
  host::Vec3 s = t.localScale();
  s.x = width;
  t.SetLocalScale(s);
}

}  // namespace

OpenPlateFX::OpenPlateFX(BonusPlate& p) : plate(&p) { Apply(0.0f); }

void OpenPlateFX::Apply(float t) {
  if (!plate) return;
  // The two ramps never overlap: back falls from 1 to 0 by t = 0.125, and front leaves 0 only
  // after that. At t = 0.1875 back is 0 and front is 1 - 8 * 0.0625 = 0.5.
  const float back = std::clamp(1.0f - 8.0f * t, 0.0f, 1.0f);
  const float front = std::clamp(1.0f - 8.0f * (animTime - t), 0.0f, 1.0f);
  if (plate->bonusButton) SetWidth(&plate->bonusButton->gameObject(), back);
  if (plate->claimButton) SetWidth(&plate->claimButton->gameObject(), front);
  if (plate->bonusName) SetWidth(&plate->bonusName->gameObject(), front);
  if (plate->bonusImage) SetWidth(&plate->bonusImage->gameObject(), front);
}

void OpenPlateFX::Update() {
  dt += host::Engine::Current().time().deltaTime();
  if (dt < animTime) {
    Apply(dt);
    return;
  }
  Complete();
  state = State::Finished;
}

void OpenPlateFX::Complete() {
  Apply(animTime);
  if (plate && plate->bonusButton) menu_ui::Show(&plate->bonusButton->gameObject(), false);
}

}  // namespace vexa
