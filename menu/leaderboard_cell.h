// The rows of the profile screens' tables: a statistic's row (title, value, world place, best
// result, and the separator under it) and a section's heading. Every text is shown as written,
// with markup off, since titles and names come from the backend.
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

struct LeaderboardSection;
struct LeaderboardStats;

class LeaderboardCell : public host::Behaviour {
 public:
  // The tint kept by every other row (the first of each section included); the rest are clear.
  static constexpr float kColorAlpha = 0.25f;

  host::Ref<host::Text> statsNameText;
  host::Ref<host::Text> valueNameText;
  host::Ref<host::Text> worldPosText;
  host::Ref<host::Text> bestResultText;
  host::Ref<host::Image> normalLine;  // under an ordinary row
  host::Ref<host::Image> lastLine;    // under the last row of a section

  void InitLeaderboardCell(const std::string& name, const LeaderboardStats& stat, bool isColor, bool isLast);
  // The general statistics have one number, shown in the last column.
  void InitGeneralStatsCell(const std::string& name, const LeaderboardStats& stat, bool isColor, bool isLast);
  void InitCellUI(bool isColor, bool isLast);
};

class LeaderboardHeaderCell : public host::Behaviour {
 public:
  host::Ref<host::Text> headerText;

  void InitCell(const LeaderboardSection& section);
  void InitCell(const std::string& name);  // heading = name + ":"
};

}  // namespace vexa
