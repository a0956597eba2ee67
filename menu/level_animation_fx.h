// Fills the header's level bar over two seconds from the experience before a prize to the total
// after it; the level number steps up at every level boundary passed (past the last level of the
// table it reads as the top level). Completing it shows the final level at once.
#pragma once

#include <cstdint>

#include "menu/menu_fx_task.h"

namespace vexa {

class LevelAnimationFX : public MenuFXTask {
 public:
  static constexpr float animTime = 2.0f;

  explicit LevelAnimationFX(uint64_t added);

  void Update() override;
  void Complete() override;
  bool CompleteOnClear() const override { return true; }

  uint64_t startExp = 0;
  uint64_t addedExp = 0;
  float animDt = 0.0f;
};

}  // namespace vexa
