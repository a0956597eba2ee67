/*
 * Loads one parameter's texts and its separate level table, then answers questions about the
 * current and the next level by asking the profile anew each time. With levels counted from 1, the
 * row of level L is Entry(L - 1) and the row of the next level is Entry(L). Readings of the
 * current value and its texts clamp the level through TableLevel; prices and stage requirements do
 * not, and fall back to 0 outside the table.
 */
#include "config/upgrade_parameter_game_data.h"

#include <algorithm>

#include "config/game_data_store.h"
#include "config/profile_source.h"

namespace vexa {

void UpgradeParameterGameData::Deserialize(const RecordReader& obj) {
  title = obj.String("title");
  description = obj.String("description");
  key = obj.Enum<UpgradeParameterKeys>("key");
  icon = obj.ResourceName("icon");
  // Without an icon the paths are not built, so the bare folder is never taken for a picture.
  if (!icon.empty()) {
    iconPath_ = std::string(kIconFolder) + icon;
    selectedIconPath_ = iconPath_ + "-selected";
  }
  upgradeParameterFileName = obj.ResourceName("upgradeParameterFileName");
  // Comes last because the table's path is built from upgradeParameterFileName.
  LoadTable(obj);
}

void UpgradeParameterGameData::LoadTable(const RecordReader& obj) {
  parameterValues_.clear();
  tableDocument_ = std::string(kTableFolder) + upgradeParameterFileName;
  // Without a loader the parameter keeps an empty table: prices read 0 and texts are empty, but
  // CurrentValue throws.
  if (!obj.texts()) return;
  std::optional<JsonValue> doc = RecordReader::LoadDocument(*obj.texts(), tableDocument_);
  // Every reading of the parameter needs its table: a missing or empty one stops the game at load,
  // not at the first reading inside a stage.
  if (!doc) throw DataError(tableDocument_, "", "", "does not exist");
  // The reader only points into doc, which must therefore live until the loop is done.
  const RecordReader root(tableDocument_, "", *doc);
  // Rows gather in a local list, so a fault in a later row leaves parameterValues_ empty rather
  // than half filled.
  std::vector<UpgradeParameter> values;
  for (const RecordReader& e : root.ObjectArray("parameters")) {
    UpgradeParameter p;
    p.value = e.Float("value", 0.0f, 1e6f);
    p.currentValueDisplayString = e.String("valueStr");
    p.deltaDisplayString = e.String("deltaValueStr");
    // The stage wraps to 32 bits, whereas the three prices below refuse a negative number and keep
    // their exact digits.
    p.stageRequirement = e.IntegerFormLow32("minStage");
    p.experiencePrice = e.UnsignedIntegerForm("exp");
    p.tokensPrice = e.UnsignedIntegerForm("tokens");
    p.batteriesPrice = e.UnsignedIntegerForm("batt");
    p.deltaPrevValueDisplayString = e.String("deltaPrevValueStr");
    values.push_back(std::move(p));
  }
  if (values.empty()) root.Fail("parameters", "has no levels");
  parameterValues_ = std::move(values);
}

OrderedJson UpgradeParameterGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["title"] = title;
  obj["description"] = description;
  obj["key"] = std::string(EnumName(key));
  obj["icon"] = icon;
  return obj;
}

// The pointer leads into parameterValues_ and is good only until the table is loaded again.
const UpgradeParameter* UpgradeParameterGameData::Entry(int i) const {
  if (i < 0 || i >= static_cast<int>(parameterValues_.size())) return nullptr;
  return &parameterValues_[static_cast<std::size_t>(i)];
}

int UpgradeParameterGameData::UpgradeLevel() const { return store_->profile().UpgradeLevel(key); }

// With five rows, level 5 still passes and level 6 does not.
bool UpgradeParameterGameData::IsValuesExists() const {
  const int n = static_cast<int>(parameterValues_.size());
  return n > 0 && n >= UpgradeLevel();
}

// An empty table counts as maxed out at level 0 or above.
bool UpgradeParameterGameData::IsMaxedOut() const {
  return UpgradeLevel() >= static_cast<int>(parameterValues_.size());
}

int UpgradeParameterGameData::TableLevel() const {
  // A level past the top (an old save, a table shortened by an update) reads the top entry; below 1
  // reads the first. Buying refuses at the top, so this is the second line of defence.
  const int top = static_cast<int>(parameterValues_.size());
  // With five rows, level 7 reads 5 and level 0 reads 1. The inner max keeps the upper bound at 1
  // for an empty table, because std::clamp is undefined when its bounds cross.
  return std::clamp(UpgradeLevel(), 1, std::max(1, top));
}

float UpgradeParameterGameData::CurrentValue() const {
  // Kept apart from the clamped level so that the message shows what the profile holds. The throw
  // is reached only when the table is empty.
  const int level = UpgradeLevel();
  if (const UpgradeParameter* e = Entry(TableLevel() - 1)) return e->value;
  throw DataError(tableDocument_, "parameters", "",
                  "has no entry for level " + std::to_string(level) + " of " + std::string(EnumName(key)) +
                      " (" + std::to_string(parameterValues_.size()) + " levels)");
}

std::string UpgradeParameterGameData::CurrentValueDisplayString() const {
  const UpgradeParameter* e = Entry(TableLevel() - 1);
  return e ? e->currentValueDisplayString : std::string();
}

std::string UpgradeParameterGameData::DeltaDisplayString() const {
  const UpgradeParameter* e = Entry(TableLevel() - 1);
  return e ? e->deltaDisplayString : std::string();
}

std::string UpgradeParameterGameData::DeltaDisplayStringForNextLevel() const {
  // At level 3 this is Entry(3), the fourth row, and the text is that row's own deltaPrevValueStr.
  const UpgradeParameter* e = Entry(UpgradeLevel());
  return e ? e->deltaPrevValueDisplayString : std::string();
}

uint64_t UpgradeParameterGameData::ExperiencePriceForNextLevel() const {
  const UpgradeParameter* e = Entry(UpgradeLevel());
  return e ? e->experiencePrice : 0;
}

uint64_t UpgradeParameterGameData::TokenPriceForNextLevel() const {
  const UpgradeParameter* e = Entry(UpgradeLevel());
  return e ? e->tokensPrice : 0;
}

uint64_t UpgradeParameterGameData::BatteryPriceForNextLevel() const {
  const UpgradeParameter* e = Entry(UpgradeLevel());
  return e ? e->batteriesPrice : 0;
}

int UpgradeParameterGameData::StageRequirementForNextLevel() const {
  if (!IsValuesExists()) return 0;
  const UpgradeParameter* e = Entry(UpgradeLevel());
  return e ? e->stageRequirement : 0;
}

int UpgradeParameterGameData::StageRequirement() const {
  if (!IsValuesExists()) return 0;
  const UpgradeParameter* e = Entry(UpgradeLevel() - 1);
  return e ? e->stageRequirement : 0;
}

int UpgradeParameterGameData::BeginStageRequirement() const {
  const UpgradeParameter* e = Entry(0);
  return e ? e->stageRequirement : 0;
}

bool UpgradeParameterGameData::IsAvailableByBeginStage() const {
  return store_->profile().PlayerStage() >= BeginStageRequirement();
}

bool UpgradeParameterGameData::IsAvailableResourceForUpgrade() const {
  // At the top the next-level prices read 0, which any player could pay, so this test must come
  // before the comparisons.
  if (!IsValuesExists() || IsMaxedOut()) return false;
  const ProfileSource& p = store_->profile();
  // Each comparison is inclusive: holding exactly the price, or standing exactly at the required
  // stage, is enough.
  return p.PlayerExperience() >= ExperiencePriceForNextLevel() && p.PlayerTokens() >= TokenPriceForNextLevel() &&
         p.PlayerBatteries() >= BatteryPriceForNextLevel() && p.PlayerStage() >= StageRequirementForNextLevel();
}

bool UpgradeParameterGameData::IsAvailableNewUpgrade() const {
  if (!IsValuesExists() || IsMaxedOut()) return false;
  const int stage = StageRequirement();
  // Looks at the row of the level already held, not the next: if its requirement is stage 4, this
  // is true during stage 4 and false again in stage 5.
  return stage == store_->profile().PlayerStage() && stage > 1;
}

bool UpgradeParameterGameData::NeedDrawAttention() const {
  const ProfileSource& p = store_->profile();
  // A seen mark ends the test before any price is looked up, and in stage 1 the answer is false
  // whatever the player can afford.
  return !p.UpgradeParamAttentionSeen(key) && IsAvailableResourceForUpgrade() && p.PlayerStage() > 1;
}

}  // namespace vexa
