// The campaign's player between stages, spending through PlayerManager only and only what the
// screens would let a player spend. The rule: first refill the equipped grenade kind when it is open
// and its missing grenades are affordable, then buy the cheapest affordable upgrade (experience +
// 10 x tokens + 100 x batteries, the weights the balance notes' model player uses) until nothing is
// affordable; perks are taken on boss stages and on replays, the three with the most uses left.
#pragma once

#include <cstdint>

namespace vexa::app {

class CampaignShopper {
 public:
  struct Purchases {
    int upgrades = 0;
    int grenadeRefills = 0;
  };

  // Needs the loaded game data and profile (any scene).
  static Purchases Shop();
  // Replaces the perk selection for the coming stage; answers how many perks were picked.
  static int PickPerks(bool replay);
  // The price weight of an upgrade level.
  static uint64_t Cost(uint64_t experience, uint64_t tokens, uint64_t batteries) {
    return experience + 10 * tokens + 100 * batteries;
  }
};

}  // namespace vexa::app
