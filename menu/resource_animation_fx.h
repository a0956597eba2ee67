// Counts a header amount up from its value before a prize to its value after it, over 1.25 s, in
// the header's compact number format; it always ends on the exact final amount.
#pragma once

#include <cstdint>

#include "host/ref.h"
#include "menu/menu_fx_task.h"
#include "menu/prize_info_dto.h"

namespace vexa::host {
class Text;
}

namespace vexa {

class ResourceAnimationFX : public MenuFXTask {
 public:
  static constexpr float animTime = 1.25f;

  ResourceAnimationFX(host::Text* label, const PrizeInfoDTO& prize);
  ResourceAnimationFX(host::Text* label, uint64_t start, uint64_t delta);

  void Update() override;
  void Complete() override;
  bool CompleteOnClear() const override { return true; }

  host::Ref<host::Text> text;
  uint64_t startValue = 0;
  uint64_t deltaValue = 0;
  float animDt = 0.0f;

 private:
  void Show(uint64_t value);
};

}  // namespace vexa
