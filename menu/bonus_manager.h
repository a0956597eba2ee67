// The bonus screen: a grid of face-down plates, each hiding a prize dealt from the bonus catalogue.
// The player turns over up to three plates and claims one of them; the confirmation popup may double
// it (a rewarded video, or the social link once per profile); the prize is then granted exactly once,
// the bonus countdown restarts and the pre-game screen reopens with the prize popup.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "config/bonus_info_dto.h"
#include "host/random.h"
#include "host/ref.h"
#include "menu/base_menu_manager.h"
#include "profile/counter_manager.h"

namespace vexa::host {
class Material;
class Text;
}  // namespace vexa::host

namespace vexa {

class BasePerkGameData;
class BonusGameData;
class BonusPlate;

class BonusManager : public BaseMenuManager<BonusManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.BonusManager";
  // The draw list holds at least this many entries, and at most this many perk entries.
  static constexpr std::size_t kDrawListSize = 13;
  static constexpr std::size_t kMaxPerkEntries = 6;

  host::Ref<host::Text> footerText;
  std::vector<host::Ref<BonusPlate>> bonusPlates;
  std::shared_ptr<host::Material> desaturateMaterial;
  host::Random rng;
  int openedPlatesLimit = 3;
  int openedPlates = 0;
  int bonusMultiplier = 1;
  CounterManager::CounterType counterType = CounterManager::CounterType::typeDaily;
  host::Random rnd;

  void Awake() override;
  void Init() override;
  void Reinit() override;

  void InitPlates();
  bool TryOpenPlate(BonusPlate& plate);
  void UpdateFooterText();
  // The confirmation popup closed: grants the prize (once; a second call for the same prize is
  // refused), restarts the countdown and returns to the pre-game screen with the prize popup.
  void PopupDidClose(BonusInfoDTO& prize);
  // Whether the prize dealt in this opening has been granted already.
  bool WasGranted() const { return granted_; }

  // The perks available at the player's stage that pass their bonus draw (one draw from 0 to 99
  // per perk, with `rnd`), in perk-key order.
  static std::vector<const BasePerkGameData*> PerkCandidates(const std::vector<const BasePerkGameData*>& available,
                                                             host::Random& rnd);
  // The shuffled draw list: the non-perk entries, then up to six perk entries when there are
  // candidates, filled to 13 with non-perk entries drawn with `rng`. With no non-perk entries
  // only the perk entries go in; an empty catalogue gives an empty list.
  static std::vector<const BonusGameData*> DrawList(const std::vector<const BonusGameData*>& entries,
                                                    std::size_t candidateCount, host::Random& rng);

  template <class T>
  static void Shuffle(std::vector<T>& list, host::Random& generator) {
    for (std::size_t n = list.size(); n >= 2; --n) {
      const std::size_t i = generator.Below(static_cast<uint32_t>(n));
      std::swap(list[i], list[n - 1]);
    }
  }

 private:
  bool granted_ = false;
};

}  // namespace vexa
