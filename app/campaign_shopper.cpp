/*
 * Spends the player's purse between tries and picks the perks for the next battle, reading offers
 * from GameData and acting through PlayerManager. Shop refills grenades first and buys upgrades
 * with what is left; PickPerks replaces the selected perks, so it has to run before the stage
 * starts.
 */
#include "app/campaign_shopper.h"

#include <algorithm>
#include <vector>

#include "config/battle_gear_type.h"
#include "config/game_data.h"
#include "profile/grenade_type.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"

namespace vexa::app {
namespace {

// Buys the missing grenades of the equipped kind when the gear screen would offer them.
bool RefillGrenades() {
  const GameData& data = GameData::Instance();
  PlayerManager& players = PlayerManager::Instance();
  const bool explosion = ProfileManager::Instance().Profile().equippedGrenadeType == GrenadeType::ExplosionGrenade;
  const BattleGearGameData* gear = data.battleGear().GetBattleGearGameDataByType(
      explosion ? BattleGearType::ExplosionGrenade : BattleGearType::EMPGrenade);
  if (gear == nullptr || !gear->IsAvailable()) return false;
  const int missing = gear->GetMaxQuantity() - gear->GetQuantity();
  if (missing <= 0) return false;
  // The refill is all or nothing: 3 missing at 50 tokens cost 150, and with 149 nothing is bought.
  // A negative price is raised to 0 before the cast, which would otherwise make it huge.
  const uint64_t price = static_cast<uint64_t>(std::max(0, gear->Price())) * static_cast<uint64_t>(missing);
  if (players.PlayerTokens() < price) return false;
  if (explosion) {
    players.BuyFullExplosionGrenadeQuantity(price);
  } else {
    players.BuyFullEMPGrenadeQuantity(price);
  }
  return true;
}

}  // namespace

CampaignShopper::Purchases CampaignShopper::Shop() {
  Purchases bought;
  if (RefillGrenades()) ++bought.grenadeRefills;
  const UpgradeData& upgrades = GameData::Instance().upgrades();
  PlayerManager& players = PlayerManager::Instance();
  // Every purchase lowers the purse, so the loop ends; the cap only guards against a table whose
  // prices are all zero.
  for (int guard = 0; guard < 100000; ++guard) {
    const UpgradeParameterGameData* best = nullptr;
    uint64_t bestCost = 0;
    // The whole table is scanned again after each purchase, since the purse and the bought
    // upgrade's next price have changed. The cheapest affordable one wins, and on equal cost the
    // lowest key.
    for (int k = 0; k < static_cast<int>(UpgradeParameterKeys::UpgradeParameterKeysCount); ++k) {
      const UpgradeParameterGameData* p = upgrades.GetUpgradeParameterByKey(static_cast<UpgradeParameterKeys>(k));
      if (p == nullptr || !p->IsAvailableByBeginStage() || !p->IsAvailableResourceForUpgrade()) continue;
      const uint64_t cost =
          Cost(p->ExperiencePriceForNextLevel(), p->TokenPriceForNextLevel(), p->BatteryPriceForNextLevel());
      if (best == nullptr || cost < bestCost) {
        best = p;
        bestCost = cost;
      }
    }
    if (best == nullptr) break;
    // A refused purchase ends the shopping, as the same upgrade would be chosen again in the next
    // round.
    if (!players.BuyUpgrade(best->key, best->ExperiencePriceForNextLevel(), best->TokenPriceForNextLevel(),
                            best->BatteryPriceForNextLevel()))
      break;
    ++bought.upgrades;
  }
  return bought;
}

int CampaignShopper::PickPerks(bool replay) {
  PlayerManager& players = PlayerManager::Instance();
  // Cleared before the early return, so perks from the last try do not carry over.
  players.selectedPerks.clear();
  const int stage = players.PlayerStage();
  // A first try takes perks on every fifth stage: none at stage 7, up to three at stage 10. A
  // replay takes them at any stage.
  if (!replay && stage % 5 != 0) return 0;
  const auto& owned = ProfileManager::Instance().Profile().perks;
  std::vector<std::pair<int, ProfilePerkKeys>> candidates;
  for (const BasePerkGameData* perk : GameData::Instance().perks().GetAvailablePerks()) {
    auto it = owned.find(static_cast<int32_t>(perk->perkKey));
    if (it != owned.end() && it->second > 0) candidates.emplace_back(it->second, perk->perkKey);
  }
  // Most uses left first; on a tie the perk listed first.
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < candidates.size() && i < 3; ++i) players.selectedPerks.push_back(candidates[i].second);
  return static_cast<int>(players.selectedPerks.size());
}

}  // namespace vexa::app
