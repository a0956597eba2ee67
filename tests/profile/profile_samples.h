// Profiles for the save-format tests: one where every field differs from a new profile, so a field
// lost, swapped or written under the wrong member shows up in a comparison.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "profile/profile_tool.h"

namespace vexa {
// Failed comparisons print the profile as the tool shows it, field by field.
inline void PrintTo(const Profile& profile, std::ostream* os) { *os << ProfileTool::ToJson(profile).dump(); }
}  // namespace vexa

namespace vexa::testing {

inline Statistics SampleStatistics(int seed) {
  Statistics s;
  int n = seed * 100;
  auto next = [&n] { return ++n; };
  // Every field gets its own number through the same walk the save uses.
  s.VisitFields([&](std::string_view, auto& field) {
    using F = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<F, LeaderbordStats> || std::is_same_v<F, GeneralStats>) {
      field.VisitFields([&](std::string_view, auto& record) {
        record.VisitFields([&](std::string_view, auto& value) {
          using V = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<V, uint64_t>) value = (uint64_t{1} << 40) + static_cast<uint64_t>(next());
          else if constexpr (std::is_same_v<V, float>) value = static_cast<float>(next()) + 0.25f;
          else value = next();
        });
      });
    }
  });
  return s;
}

inline Profile RichProfile() {
  Profile p;
  p.musicMenuPosition = 44100;
  p.musicGamePosition = -7;
  p.musicEnabled = false;
  p.SFXEnabled = false;
  p.userCreated = true;
  p.playerName = "J\xc3\xa4" "ck \xe2\x98\x85";  // non-ASCII on purpose
  p.playerLevel = 12;
  p.playerStage = 37;
  p.playerExperience = 1234567890123ull;
  p.totalPlayerExperience = 0xFFFFFFFFFFFFFFFFull;
  p.playerTokens = 98765;
  p.playerBatteries = 10;
  p.playerCourage = 3;
  p.gameMode = GameMode::Survival;
  p.explosionGrenadeQuantity = 4;
  p.empGrenadeQuantity = 2;
  p.equippedGrenadeType = GrenadeType::EMPGrenade;
  p.courageBoxCount = 1;
  p.twitterLinkWasClick = true;
  p.enemiesTapTutorialIsShown = true;
  p.reloadingTutorialIsShown = true;
  p.noAmmoTutorialIsShown = true;
  p.meshModeDialogueIsShown = true;
  for (auto& [key, level] : p.upgradeLevels) level = 1 + key % 5;
  p.upgradeParamAttention[3] = true;
  p.perksAttention[23] = true;
  p.upgradeParamLockAnimation[53] = true;
  p.battleGearLockAnimation[2] = true;
  p.perks[0] = 0;
  p.perks[7] = 11;
  p.generalStats[9] = 42;
  p.countReplay = {{1, 3}, {2, 1}, {36, 9}};
  p.counters = {{"dailyCounter", 1700000000ull}, {"hourlyCounter", 1700003600ull}, {"lifeCounter", 0}, {"coinsCounter", 1ull << 40}};
  for (int i = 1; i <= 3; ++i) p.statisticsQueue.push_back(SampleStatistics(i));
  return p;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string FixturePath(const std::string& name) { return std::string(VEXA_FIXTURES_DIR) + "/profile/" + name; }

}  // namespace vexa::testing
