// The reveal of one face-down plate: after a short wait its question sign appears and its face
// turns fully opaque. Played in random plate order each time the bonus screen opens.
#pragma once

#include "host/ref.h"
#include "menu/menu_fx_task.h"

namespace vexa {

class BonusPlate;

class QuestionSignShowFX : public MenuFXTask {
 public:
  static constexpr float openTime = 0.02f;

  explicit QuestionSignShowFX(BonusPlate& plate);

  void Update() override;
  void Complete() override;

  host::Ref<BonusPlate> plate;
  float dt = 0.0f;

 private:
  void Reveal();
};

}  // namespace vexa
