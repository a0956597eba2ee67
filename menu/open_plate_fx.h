// The turn of a plate: its face-down side narrows to nothing over the first half of a quarter
// second, then the prize side (picture, amount, claim button) widens from nothing to full width.
#pragma once

#include "host/ref.h"
#include "menu/menu_fx_task.h"

namespace vexa {

class BonusPlate;

class OpenPlateFX : public MenuFXTask {
 public:
  static constexpr float animTime = 0.25f;

  explicit OpenPlateFX(BonusPlate& plate);

  void Update() override;
  void Complete() override;

  host::Ref<BonusPlate> plate;
  float dt = 0.0f;

 private:
  void Apply(float t);
};

}  // namespace vexa
