// One glitch of a face-down plate's question sign: the distortion is switched on when the task is
// created and off again after a second (or at once when the task is completed early).
#pragma once

#include "host/ref.h"
#include "menu/menu_fx_task.h"

namespace vexa {

class BonusPlate;

class QuestionSightDistortionFX : public MenuFXTask {
 public:
  static constexpr float FXTime = 1.0f;

  explicit QuestionSightDistortionFX(BonusPlate& plate);

  void Update() override;
  void Complete() override;

  host::Ref<BonusPlate> plate;
  float dt = 0.0f;

 private:
  void Switch(bool on);
};

}  // namespace vexa
