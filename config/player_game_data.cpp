/*
 * Loads the hero's record and level table, then converts between total experience and level by
 * walking running sums. An entry is the cost of rising from the level below, so sums start at
 * level 2: entries of 100 and 150 for levels 2 and 3 put level 3 at 250.
 */
#include "config/player_game_data.h"

namespace vexa {

OrderedJson PlayerGameData::Serialize() const {
  OrderedJson obj = BaseGameObject::Serialize();
  obj["maxCourage"] = maxCourage;
  return obj;
}

void PlayerGameData::Deserialize(const RecordReader& obj) {
  BaseGameObject::Deserialize(obj);
  maxCourage = obj.Int("maxCourage", 1, 1000);
  LoadLevelExperiences(obj.texts() ? *obj.texts() : TextLoader{});
}

void PlayerGameData::LoadLevelExperiences(const TextLoader& texts) {
  levelExp_.clear();
  std::optional<JsonValue> doc = RecordReader::LoadDocument(texts, kLevelTablePath);
  if (!doc) return;
  const RecordReader root(std::string(kLevelTablePath), "", *doc);
  std::map<int, uint64_t> table;
  for (const RecordReader& entry : root.ObjectArray("parameters")) {
    const int level = entry.Int("level");
    const uint64_t exp = entry.UInt64("exp");
    if (!table.emplace(level, exp).second) {
      entry.Fail("level", "repeats level " + std::to_string(level));
    }
  }
  // Installed only after every row is read, so a failure midway leaves the table empty, not half
  // filled.
  levelExp_ = std::move(table);
}

// A level without a row costs 0 and adds nothing to the sums.
uint64_t PlayerGameData::Entry(int level) const {
  auto it = levelExp_.find(level);
  return it == levelExp_.end() ? 0 : it->second;
}

uint64_t PlayerGameData::GetExperienceRequiredForLevel(int level) const {
  if (level > MaxLevel()) return 0;
  return Entry(level);
}

uint64_t PlayerGameData::GetTotalExpForLevel(int level) const {
  if (level < 2) return 0;
  if (level > MaxLevel()) level = MaxLevel();
  uint64_t total = 0;
  for (int l = 2; l <= level; ++l) total += Entry(l);
  return total;
}

// Reaching a threshold exactly counts: with those entries 99 gives 1, 100 gives 2, and 250 gives
// 0.
int PlayerGameData::GetLevelForTotalExperience(uint64_t x) const {
  uint64_t next = 0;  // T(L + 1), grown one level at a time
  for (int level = 1; level + 1 <= MaxLevel(); ++level) {
    next += Entry(level + 1);
    if (x < next) return level;
  }
  return 0;
}

float PlayerGameData::GetPercentLevelForTotalExp(uint64_t x) const {
  uint64_t current = 0;  // T(L)
  for (int level = 1;; ++level) {
    if (level + 1 > MaxLevel()) return 1.0f;
    const uint64_t step = Entry(level + 1);
    // Here current <= x < current + step, so step is never 0; 175 gives 75 / 150 = 0.5.
    if (x < current + step) return static_cast<float>(x - current) / static_cast<float>(step);
    current += step;
  }
}

}  // namespace vexa
