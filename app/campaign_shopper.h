// The campaign's player between stages, spending through PlayerManager only and only what the
// screens would let a player spend. Two rules. Cheapest first: refill the equipped grenade kind when
// it is open and its missing grenades are affordable, then buy the cheapest affordable upgrade
// (experience + 10 x tokens + 100 x batteries, the weights the balance notes' model player uses) until
// nothing is affordable. Spread: like a person who buys for what they use, it equips the EMP grenade
// for a boss stage and the explosion grenade otherwise and refills it, keeps two batteries in the
// purse, then spreads the upgrades over the groups in use (each weapon, grenade kind, ability, the
// glasses, the generator, the barrier, the drone and the ammunition): the group with the fewest
// levels bought gets the next affordable one, its cheapest; it leaves the mining and the boosts of
// experience and tokens alone. Both take perks on boss stages and on replays, the three with the most
// uses left.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexa::app {

class CampaignShopper {
 public:
  struct Purchases {
    int upgrades = 0;
    int grenadeRefills = 0;
    int batteries = 0;
    // What was bought, one "Key+levels" a parameter (the key without its "Key" ending), in buying order.
    std::vector<std::string> keys;
  };

  enum class Rule { cheapest, spread };

  // Needs the loaded game data and profile (any scene).
  static Purchases Shop(Rule rule = Rule::cheapest);
  // Out of courage: the spread rule uses a stored courage box, or buys one on the gear screen when the
  // tokens allow; true when courage is back. The cheapest rule waits.
  static bool RefillCourage(Rule rule);
  // Replaces the perk selection for the coming stage; answers how many perks were picked.
  static int PickPerks(bool replay);
  // The price weight of an upgrade level.
  static uint64_t Cost(uint64_t experience, uint64_t tokens, uint64_t batteries) {
    return experience + 10 * tokens + 100 * batteries;
  }
};

}  // namespace vexa::app
