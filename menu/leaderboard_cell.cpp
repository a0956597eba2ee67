/*
 * Fills the rows and headings of the statistics tables. Both row initialisers write all four texts
 * and then leave the tint and separator to InitCellUI, so the two kinds of row differ only in
 * which column gets which figure. Each widget is optional: a missing one is skipped and the rest
 * of the row is still filled.
 */
#include "menu/leaderboard_cell.h"

#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/result_statistics.h"

namespace vexa {
namespace {

void Put(const host::Ref<host::Text>& label, const std::string& text) {
  if (!label) return;
  label->SetSupportRichText(false);
  label->SetText(text);
}

void ShowImage(const host::Ref<host::Image>& image, bool visible) {
  if (image) image->gameObject().SetActive(visible);
}

}  // namespace

void LeaderboardCell::InitLeaderboardCell(const std::string& name, const LeaderboardStats& stat, bool isColor,
                                          bool isLast) {
  Put(statsNameText, name);
  Put(valueNameText, stat.Value());
  Put(worldPosText, stat.WorldPosition());
  Put(bestResultText, stat.BestResult());
  InitCellUI(isColor, isLast);
}

void LeaderboardCell::InitGeneralStatsCell(const std::string& name, const LeaderboardStats& stat, bool isColor,
                                           bool isLast) {
  Put(statsNameText, name);
  // Blanked rather than left alone, so a cell filled earlier as a leaderboard row keeps no old
  // value or place.
  Put(valueNameText, "");
  Put(worldPosText, "");
  Put(bestResultText, stat.Value());
  InitCellUI(isColor, isLast);
}

void LeaderboardCell::InitCellUI(bool isColor, bool isLast) {
  ShowImage(normalLine, !isLast);
  ShowImage(lastLine, isLast);
  if (auto* background = gameObject().GetComponent<host::Image>()) background->SetAlpha(isColor ? kColorAlpha : 0.0f);
}

void LeaderboardHeaderCell::InitCell(const LeaderboardSection& section) { InitCell(section.name); }

void LeaderboardHeaderCell::InitCell(const std::string& name) { Put(headerText, name + ":"); }

}  // namespace vexa
