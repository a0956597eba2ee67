/*
 * Turns the backend's statistics text into sections and rows, and their numbers into display text.
 * ResultStatistics::Parse reads the JSON object and passes its two lists to ReadSections, which
 * lets each LeaderboardSection read itself, and that in turn lets each LeaderboardStats read its
 * own row. An item that fails is dropped without failing the level above it. Format later picks
 * the text form by the statistic's name, so the name read here also decides how the numbers look.
 */
#include "menu/result_statistics.h"

#include <cmath>
#include <limits>

#include "config/int_extension.h"
#include "config/json_value.h"

namespace vexa {
namespace {

// These numbers are shown as they come, without scaling: 45 becomes "45%".
constexpr std::string_view kPercentStats[] = {"gunKillRatio", "rifleKillRatio", "rocketKillRatio"};
constexpr std::string_view kTimeStat = "meshNetworkPowerOnTime";

// A JSON number as a 32-bit integer: its exact digits when it has them, else its value truncated;
// anything beyond the range is held at the nearest end rather than wrapped.
bool ReadInt(const JsonValue* value, int32_t& out) {
  if (value == nullptr || !value->isNumber()) return false;
  const JsonNumber& n = value->number();
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  if (n.integer.kind == JsonIntegerForm::Kind::Exact) {
    // Compared as 64-bit before narrowing, so 3000000000 becomes 2147483647 and does not wrap to a
    // negative number.
    out = static_cast<int32_t>(n.integer.value < lo ? lo : n.integer.value > hi ? hi : n.integer.value);
    return true;
  }
  const double v = n.value;
  // NaN fails both range comparisons below and would reach the cast, whose result is then
  // undefined.
  if (std::isnan(v)) return false;
  // The range is checked first because casting a double that does not fit is undefined. 3.9
  // becomes 3, -3.9 becomes -3, and 5e9 becomes 2147483647.
  out = v <= static_cast<double>(lo) ? static_cast<int32_t>(lo)
        : v >= static_cast<double>(hi) ? static_cast<int32_t>(hi)
                                       : static_cast<int32_t>(v);
  return true;
}

std::string Pad2(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

void ReadSections(const JsonValue* list, std::vector<LeaderboardSection>& out) {
  if (list == nullptr || !list->isArray()) return;
  for (const JsonValue& item : list->array()) {
    LeaderboardSection section;
    if (section.Deserialize(item)) out.push_back(std::move(section));
  }
}

}  // namespace

bool LeaderboardStats::Deserialize(const JsonValue& tree) {
  if (!tree.isObject()) return false;
  const JsonValue* n = tree.Find("Name");
  if (n == nullptr || !n->isString()) return false;
  // Read into a separate record that replaces this one only at the end, so a failure halfway
  // through the numbers leaves no mix of old and new values.
  LeaderboardStats read;
  read.name = n->string();
  // All four numbers are required; one that is missing or is not a number rejects the whole row.
  if (!ReadInt(tree.Find("Value"), read.value) || !ReadInt(tree.Find("PlayerWorldPlace"), read.playerWorldPlace) ||
      !ReadInt(tree.Find("TotalWorldPlace"), read.totalWorldPlace) || !ReadInt(tree.Find("BestResult"), read.bestResult)) {
    return false;
  }
  *this = std::move(read);
  return true;
}

std::string LeaderboardStats::WorldPosition() const {
  return IntExtension::ToFormatString(playerWorldPlace) + " of " + IntExtension::ToFormatString(totalWorldPlace);
}

std::string LeaderboardStats::Format(std::string_view statName, int32_t number) {
  for (std::string_view percent : kPercentStats) {
    if (statName == percent) return std::to_string(number) + "%";
  }
  if (statName == kTimeStat) return FormatDuration(number);
  return IntExtension::ToFormatString(number);
}

std::string LeaderboardStats::FormatDuration(int32_t seconds) {
  // A negative time counts as zero and shows as "00:00".
  const int64_t total = seconds < 0 ? 0 : seconds;
  const int64_t hours = total / 3600;
  const int64_t minutes = (total / 60) % 60;
  const int64_t secs = total % 60;
  // 125 seconds give "02:05". 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, so
  // "01:02:05". Padding only sets a minimum width: 360000 seconds give "100:00:00".
  if (hours == 0) return Pad2(minutes) + ":" + Pad2(secs);
  return Pad2(hours) + ":" + Pad2(minutes) + ":" + Pad2(secs);
}

bool LeaderboardSection::Deserialize(const JsonValue& tree) {
  if (!tree.isObject()) return false;
  const JsonValue* n = tree.Find("Name");
  const JsonValue* values = tree.Find("Values");
  if (n == nullptr || !n->isString() || values == nullptr || !values->isArray()) return false;
  // Every check that can refuse the section comes before this first write, so a refused section
  // keeps its former contents.
  name = n->string();
  stats.clear();
  for (const JsonValue& item : values->array()) {
    LeaderboardStats stat;
    if (stat.Deserialize(item)) stats.push_back(std::move(stat));
  }
  return true;
}

const LeaderboardStats* LeaderboardSection::Find(std::string_view statName) const {
  for (const LeaderboardStats& s : stats) {
    // With duplicate names the first row wins.
    if (s.name == statName) return &s;
  }
  return nullptr;
}

std::optional<ResultStatistics> ResultStatistics::Parse(std::string_view text, std::string* error) {
  JsonValue doc;
  try {
    doc = JsonValue::Parse(text);
  } catch (const JsonParseError& e) {
    if (error) *error = std::string("statistics are not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!doc.isObject()) {
    if (error) *error = "statistics are not a JSON object";
    return std::nullopt;
  }
  ResultStatistics out;
  // A list that is missing or is not an array leaves its sections empty, and the document still
  // counts as read.
  ReadSections(doc.Find("Leaderboards"), out.leaderbordSections);
  ReadSections(doc.Find("General Stats"), out.generalStatsSections);
  return out;
}

const LeaderboardSection* ResultStatistics::FindLeaderboard(std::string_view sectionName) const {
  for (const LeaderboardSection& s : leaderbordSections) {
    if (s.name == sectionName) return &s;
  }
  return nullptr;
}

}  // namespace vexa
