#include "app/campaign_shopper.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "config/battle_gear_type.h"
#include "config/enum_names.h"
#include "config/upgrade_parameter_keys.h"
#include "config/game_data.h"
#include "profile/grenade_type.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"

namespace vexa::app {
namespace {

// The upgrade groups a player who uses the arsenal spends on, and -1 for the rest (mining, the
// battery price and the hero's boosts of experience, tokens, adrenaline and critical damage).
int GroupOf(UpgradeParameterKeys key) {
  const int k = static_cast<int>(key);
  constexpr int firsts[] = {0, 3, 7, 11, 14, 17, 20, 22, 25, 26, 27, 31, 34, 38, 42, 46, 50, 54};
  constexpr bool used[] = {true, true, true, true, true, true, false, true, true, false, false,
                           true, true, true, true, true, true};
  for (int g = 0; g + 1 < static_cast<int>(std::size(firsts)); ++g) {
    if (k >= firsts[g] && k < firsts[g + 1]) return used[g] ? g : -1;
  }
  return -1;
}

const BattleGearGameData* Gear(BattleGearType type) {
  const BattleGearGameData* gear = GameData::Instance().battleGear().GetBattleGearGameDataByType(type);
  return gear != nullptr && gear->IsAvailable() ? gear : nullptr;
}

// The EMP grenade for a boss stage (it holds a boss still), the explosion grenade otherwise, as the gear
// screen's equip switch sets it.
void EquipForStage() {
  Profile& p = ProfileManager::Instance().Profile();
  const bool boss = PlayerManager::Instance().PlayerStage() % 5 == 0;
  const GrenadeType want = boss && Gear(BattleGearType::EMPGrenade) != nullptr ? GrenadeType::EMPGrenade
                                                                             : GrenadeType::ExplosionGrenade;
  if (p.equippedGrenadeType == want) return;
  p.equippedGrenadeType = want;
  ProfileManager::Instance().SaveProfile();
}

// Two batteries in the purse for a short moment of energy, bought one at a time on the gear screen.
int BuyBatteries() {
  const BattleGearGameData* gear = Gear(BattleGearType::Battery);
  if (gear == nullptr) return 0;
  PlayerManager& players = PlayerManager::Instance();
  int bought = 0;
  while (players.PlayerBatteries() < 2 && gear->Price() > 0 &&
         players.PlayerTokens() >= static_cast<uint64_t>(gear->Price())) {
    players.BuyBatteries(static_cast<uint64_t>(gear->Price()));
    ++bought;
  }
  return bought;
}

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
  const uint64_t price = static_cast<uint64_t>(std::max(0, gear->Price())) * static_cast<uint64_t>(missing);
  if (players.PlayerTokens() < price) return false;
  if (explosion) {
    players.BuyFullExplosionGrenadeQuantity(price);
  } else {
    players.BuyFullEMPGrenadeQuantity(price);
  }
  return true;
}

// Counts one more level of the parameter into the list of what was bought.
void Note(CampaignShopper::Purchases& bought, UpgradeParameterKeys key) {
  std::string name(EnumName(key));
  if (name.size() > 3 && name.ends_with("Key")) name.resize(name.size() - 3);
  for (std::string& entry : bought.keys) {
    const size_t plus = entry.rfind('+');
    if (entry.compare(0, plus, name) == 0 && plus == name.size()) {
      entry = name + "+" + std::to_string(std::stoi(entry.substr(plus + 1)) + 1);
      return;
    }
  }
  bought.keys.push_back(name + "+1");
}

}  // namespace

CampaignShopper::Purchases CampaignShopper::Shop(Rule rule) {
  Purchases bought;
  if (rule == Rule::spread) EquipForStage();
  if (RefillGrenades()) ++bought.grenadeRefills;
  if (rule == Rule::spread) bought.batteries = BuyBatteries();
  const UpgradeData& upgrades = GameData::Instance().upgrades();
  PlayerManager& players = PlayerManager::Instance();
  // Every purchase lowers the purse, so the loop ends; the cap only guards against a table whose
  // prices are all zero.
  for (int guard = 0; guard < 100000; ++guard) {
    // Levels bought and parameters open, per group, for the spread rule.
    std::vector<int> levels(32, 0);
    std::vector<int> open(32, 0);
    if (rule == Rule::spread) {
      for (int k = 0; k < static_cast<int>(UpgradeParameterKeys::UpgradeParameterKeysCount); ++k) {
        const UpgradeParameterGameData* p = upgrades.GetUpgradeParameterByKey(static_cast<UpgradeParameterKeys>(k));
        const int g = p != nullptr && p->IsAvailableByBeginStage() ? GroupOf(p->key) : -1;
        if (g < 0) continue;
        levels[static_cast<size_t>(g)] += std::max(0, p->UpgradeLevel() - 1);
        open[static_cast<size_t>(g)] += 1;
      }
    }
    // The group's mean levels bought, compared without division.
    auto fewer = [&](int a, int b) {
      return static_cast<int64_t>(levels[static_cast<size_t>(a)]) * open[static_cast<size_t>(b)] <
             static_cast<int64_t>(levels[static_cast<size_t>(b)]) * open[static_cast<size_t>(a)];
    };
    const UpgradeParameterGameData* best = nullptr;
    uint64_t bestCost = 0;
    int bestGroup = -1;
    for (int k = 0; k < static_cast<int>(UpgradeParameterKeys::UpgradeParameterKeysCount); ++k) {
      const UpgradeParameterGameData* p = upgrades.GetUpgradeParameterByKey(static_cast<UpgradeParameterKeys>(k));
      if (p == nullptr || !p->IsAvailableByBeginStage() || !p->IsAvailableResourceForUpgrade()) continue;
      const int group = rule == Rule::spread ? GroupOf(p->key) : 0;
      if (group < 0) continue;
      const uint64_t cost =
          Cost(p->ExperiencePriceForNextLevel(), p->TokenPriceForNextLevel(), p->BatteryPriceForNextLevel());
      const bool better = best == nullptr || (rule == Rule::spread && group != bestGroup && fewer(group, bestGroup)) ||
                          ((rule == Rule::cheapest || group == bestGroup || !fewer(bestGroup, group)) && cost < bestCost);
      if (better) {
        best = p;
        bestCost = cost;
        bestGroup = group;
      }
    }
    if (best == nullptr) break;
    if (!players.BuyUpgrade(best->key, best->ExperiencePriceForNextLevel(), best->TokenPriceForNextLevel(),
                            best->BatteryPriceForNextLevel()))
      break;
    ++bought.upgrades;
    Note(bought, best->key);
  }
  return bought;
}

bool CampaignShopper::RefillCourage(Rule rule) {
  PlayerManager& players = PlayerManager::Instance();
  if (players.Courages() > 0) return true;
  if (rule != Rule::spread) return false;
  const BattleGearGameData* gear = Gear(BattleGearType::CourageBox);
  if (gear == nullptr) return false;
  const Profile& p = ProfileManager::Instance().Profile();
  const uint64_t price = static_cast<uint64_t>(std::max(0, gear->Price()));
  if (p.courageBoxCount <= 0 && players.PlayerTokens() < price) return false;
  players.BuyFullCourage(price);
  ProfileManager::Instance().SaveProfile();
  return players.Courages() > 0;
}

int CampaignShopper::PickPerks(bool replay) {
  PlayerManager& players = PlayerManager::Instance();
  players.selectedPerks.clear();
  const int stage = players.PlayerStage();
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
